import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { ShapeFigure } from '../../../kit/ShapeFigure';
import { PICTURE_BUTTON } from '../../../kit/choiceButtonStyles';
import { NetFigure } from './NetFigure';

// The cuboid drawing is 130.5 pixels high: a little smaller, it fits the 128-pixel button.
const SOLID_SCALE = 0.85;

/** A flat net: which solid does it fold into? */
export function HinhKhaiTrienItem(props: ItemProps<'hinh_khai_trien'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      narrowQuestion
      exercise={<NetFigure shape={textOf(item.net_shape)} />}
      rowClass="gap-6"
      buttonClass={PICTURE_BUTTON}
      label={(value) => <ShapeFigure id={String(value)} scale={SOLID_SCALE} />}
    />
  );
}
