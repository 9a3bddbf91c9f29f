import { formatValue } from '../../../kit/formatNumber';
import type { ItemProps } from '../../../kit/itemProps';
import { numbersOf, textOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { useLessonImage } from '../../../kit/useLessonImage';
import { useOptionChoices } from '../../../kit/useOptionChoices';
import { VIOLET_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { LessonPicture } from './LessonPicture';
import { PolygonSidesFigure } from './PolygonSidesFigure';

/** A polygon with its side lengths, or the item's picture: add them up. */
export function DaGiacCanhItem(props: ItemProps) {
  const { item, lessonId, stepIndex, itemIndex, onSolved } = props;
  const answer = useOptionChoices(item, onSolved);
  const image = useLessonImage(lessonId, stepIndex, itemIndex);
  const unit = textOf(item.unit);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        image.exists ? (
          <LessonPicture image={image} />
        ) : (
          <PolygonSidesFigure
            shape={textOf(item.shape)}
            sideLengths={numbersOf(item.side_lengths)}
            unit={unit}
          />
        )
      }
      buttonClass={VIOLET_NUMBER_BUTTON}
      label={(value) => `${formatValue(value)} ${unit}`}
    />
  );
}
