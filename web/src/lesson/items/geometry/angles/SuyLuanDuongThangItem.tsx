import { useState } from 'react';
import type { ItemProps } from '../../../kit/itemProps';
import { useLessonEnvironment } from '../../../kit/lessonEnvironment';
import { textOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { VIOLET_TEXT_BUTTON } from '../../../kit/choiceButtonStyles';
import { drawLineColor } from './lineLayout';
import { LineTripleFigure } from './LineTripleFigure';

/** Lines a, b, c drawn from how a meets b and b meets c: work out how a meets c. */
export function SuyLuanDuongThangItem(props: ItemProps<'suy_luan_duong_thang'>) {
  const { item } = props;
  const { random } = useLessonEnvironment();
  const [color] = useState(() => drawLineColor(random));
  return (
    <OptionScreen
      {...props}
      narrowQuestion
      illustrationSide={180}
      exercise={
        <LineTripleFigure
          givenAB={textOf(item.given_a_b)}
          givenBC={textOf(item.given_b_c)}
          color={color}
        />
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={String}
    />
  );
}
