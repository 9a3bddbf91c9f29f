import { formatValue } from '../../../kit/formatNumber';
import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import { readNumber } from '../../../kit/readNumber';
import { OptionScreen } from '../../../kit/OptionScreen';
import { SKY_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { PictureOrDrawing } from './PictureOrDrawing';
import { UnitGridFigure } from './UnitGridFigure';

/** A grid of unit squares, or the item's picture: count the area or the perimeter. */
export function HinhLuoiItem(props: ItemProps<'hinh_luoi'>) {
  const { item, lessonId, stepIndex, itemIndex } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <PictureOrDrawing lessonId={lessonId} stepIndex={stepIndex} itemIndex={itemIndex}>
          <UnitGridFigure
            rows={readNumber(item.rows) ?? 0}
            cols={readNumber(item.cols) ?? 0}
            mode={textOf(item.mode)}
          />
        </PictureOrDrawing>
      }
      buttonClass={SKY_NUMBER_BUTTON}
      label={formatValue}
    />
  );
}
