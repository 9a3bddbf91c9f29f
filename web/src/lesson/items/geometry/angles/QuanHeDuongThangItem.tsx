import { useState } from 'react';
import type { ItemProps } from '../../../kit/itemProps';
import { useLessonEnvironment } from '../../../kit/lessonEnvironment';
import { textOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { VIOLET_TEXT_BUTTON } from '../../../kit/choiceButtonStyles';
import { LinePairFigure } from './LinePairFigure';
import { drawLinePairLook } from './lineLayout';

/** Two lines turned at random: perpendicular, parallel or just crossing? */
export function QuanHeDuongThangItem(props: ItemProps<'quan_he_duong_thang'>) {
  const { item } = props;
  const { random } = useLessonEnvironment();
  const relation = textOf(item.relation);
  const [look] = useState(() => drawLinePairLook(relation, random));
  return (
    <OptionScreen
      {...props}
      illustrationSide={180}
      exercise={<LinePairFigure relation={relation} {...look} />}
      buttonClass={VIOLET_TEXT_BUTTON}
      label={String}
    />
  );
}
