import { formatIntegerText } from '../../../kit/formatNumber';
import type { ItemProps } from '../../../kit/itemProps';
import { textOf, textsOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { VIOLET_TEXT_BUTTON } from '../../../kit/choiceButtonStyles';
import { CircleLabelFigure } from './CircleLabelFigure';

/** A circle with its centre, and maybe a diameter and a radius: name what is asked. */
export function DuongTronNhanItem(props: ItemProps<'duong_tron_nhan'>) {
  const { item } = props;
  const [first, second] = textsOf(item.diameter_points);
  const radiusPoint = textOf(item.radius_point);
  return (
    <OptionScreen
      {...props}
      exercise={
        <CircleLabelFigure
          centerLabel={textOf(item.center_label)}
          diameterPoints={first !== undefined && second !== undefined ? [first, second] : null}
          radiusPoint={radiusPoint || null}
        />
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={(value) => formatIntegerText(String(value))}
    />
  );
}
