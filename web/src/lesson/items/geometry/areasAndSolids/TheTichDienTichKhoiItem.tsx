import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import type { ItemOf } from '../../../types';
import { BoxMeasureFigure } from './BoxMeasureFigure';
import { ComparisonRow, GivenValue, MeasureScreen } from './comparison';
import { measureText } from './measures';

/** Solid A, or B with "_b", as a cube of edge `canh` or a cuboid; a missing B measure counts as 1. */
function Solid({
  item,
  suffix,
  unit,
  scale,
}: {
  item: ItemOf<'the_tich_dien_tich_khoi'>;
  suffix: '' | '_b';
  unit: string;
  scale: number;
}) {
  const read = (name: 'canh' | 'dai' | 'rong' | 'cao') =>
    measureText(item[`${name}${suffix}`]) ?? (suffix ? '1' : '');
  const isCube = item[`shape${suffix}`] === 'lap_phuong';
  const [dai, rong, cao] = isCube
    ? [read('canh'), read('canh'), read('canh')]
    : [read('dai'), read('rong'), read('cao')];
  return (
    <BoxMeasureFigure
      isCube={isCube}
      daiText={dai}
      rongText={rong}
      caoText={cao}
      unit={unit}
      scale={scale}
    />
  );
}

/** A cube or cuboid by its measures: its volume or surface area, or a comparison. */
export function TheTichDienTichKhoiItem(props: ItemProps<'the_tich_dien_tich_khoi'>) {
  const { item } = props;
  const unit = textOf(item.unit);
  const comparison = item.mode === 'so_sanh';
  let exercise = <Solid item={item} suffix="" unit={unit} scale={1} />;
  if (comparison) {
    // A comparison without a quantity compares volumes.
    const quantity = typeof item.so_sanh_quantity === 'string' ? item.so_sanh_quantity : 'the_tich';
    const given =
      typeof item.gia_tri_b === 'string' && item.gia_tri_b !== '' ? item.gia_tri_b : null;
    exercise = (
      <ComparisonRow
        left={<Solid item={item} suffix="" unit={unit} scale={0.75} />}
        right={
          given !== null ? (
            <GivenValue text={given} unit={quantity === 'the_tich' ? `${unit}³` : `${unit}²`} />
          ) : (
            <Solid item={item} suffix="_b" unit={unit} scale={0.75} />
          )
        }
      />
    );
  }
  return (
    <MeasureScreen
      {...props}
      exercise={exercise}
      comparison={comparison}
      unit={item.mode === 'the_tich' ? `${unit}³` : `${unit}²`}
    />
  );
}
