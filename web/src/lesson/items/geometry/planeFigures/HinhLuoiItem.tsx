import { formatValue } from '../../../kit/formatNumber';
import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import { readNumber } from '../../../kit/readNumber';
import { OptionScreen } from '../../../kit/OptionScreen';
import { useLessonImage } from '../../../kit/useLessonImage';
import { useChoiceItem } from '../../../kit/useChoiceItem';
import { SKY_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { LessonPicture } from './LessonPicture';
import { UnitGridFigure } from './UnitGridFigure';

/** A grid of unit squares, or the item's picture: count the area or the perimeter. */
export function HinhLuoiItem(props: ItemProps) {
  const { item, lessonId, stepIndex, itemIndex, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  const image = useLessonImage(lessonId, stepIndex, itemIndex);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        image.exists ? (
          <LessonPicture image={image} />
        ) : (
          <UnitGridFigure
            rows={readNumber(item.rows) ?? 0}
            cols={readNumber(item.cols) ?? 0}
            mode={textOf(item.mode)}
          />
        )
      }
      buttonClass={SKY_NUMBER_BUTTON}
      label={formatValue}
    />
  );
}
