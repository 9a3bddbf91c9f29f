import { formatValue } from '../../../kit/formatNumber';
import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import { readNumber } from '../../../kit/readNumber';
import { OptionScreen } from '../../../kit/OptionScreen';
import { VIOLET_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { PictureOrDrawing } from './PictureOrDrawing';
import { PolygonSidesFigure } from './PolygonSidesFigure';

const lengthsOf = (list: unknown) =>
  Array.isArray(list) ? list.map((length) => readNumber(length) ?? 0) : [];

/** A polygon with its side lengths, or the item's picture: add them up. */
export function DaGiacCanhItem(props: ItemProps<'da_giac_canh'>) {
  const { item, lessonId, stepIndex, itemIndex } = props;
  const unit = textOf(item.unit);
  return (
    <OptionScreen
      {...props}
      exercise={
        <PictureOrDrawing lessonId={lessonId} stepIndex={stepIndex} itemIndex={itemIndex}>
          <PolygonSidesFigure
            shape={textOf(item.shape)}
            sideLengths={lengthsOf(item.side_lengths)}
            unit={unit}
          />
        </PictureOrDrawing>
      }
      buttonClass={VIOLET_NUMBER_BUTTON}
      label={(value) => `${formatValue(value)} ${unit}`}
    />
  );
}
