import type { ItemProps } from '../../../kit/itemProps';
import { readNumber } from '../../../kit/readNumber';
import { OptionScreen } from '../../../kit/OptionScreen';
import { SUN_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { VALUE_ROW } from './comparison';
import { UnitCubesFigure } from './UnitCubesFigure';

/** A block built of unit cubes: how many cubes? */
export function DemKhoiDonViItem(props: ItemProps<'dem_khoi_don_vi'>) {
  const { item } = props;
  const [a, b, c] = [item.a, item.b, item.c].map((n) => readNumber(n) ?? 0) as [
    number,
    number,
    number,
  ];
  return (
    <OptionScreen
      {...props}
      narrowQuestion
      exercise={<UnitCubesFigure a={a} b={b} c={c} />}
      rowClass={VALUE_ROW}
      buttonClass={SUN_NUMBER_BUTTON}
      label={String}
    />
  );
}
