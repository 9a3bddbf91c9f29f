import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import type { ItemOf } from '../../../types';
import { ComparisonRow, GivenValue, MeasureScreen } from './comparison';
import { measureText } from './measures';
import { PlaneFormulaFigure, type PlaneMeasures } from './PlaneFormulaFigure';

const measuresOf = (item: ItemOf<'dien_tich_hinh'>, suffix: '' | '_b'): PlaneMeasures => ({
  day: item[`day${suffix}`],
  cao: item[`cao${suffix}`],
  dayLon: item[`day_lon${suffix}`],
  dayBe: item[`day_be${suffix}`],
  banKinh: item[`ban_kinh${suffix}`],
  duongKinh: item[`duong_kinh${suffix}`],
});

/** A triangle, trapezium or circle by its measures: its area or circumference, or a comparison. */
export function DienTichHinhItem(props: ItemProps<'dien_tich_hinh'>) {
  const { item } = props;
  const unit = textOf(item.unit);
  const comparison = item.mode === 'so_sanh';
  const figureA = (size: number) => (
    <PlaneFormulaFigure
      shape={textOf(item.shape)}
      measures={measuresOf(item, '')}
      unit={unit}
      size={size}
    />
  );
  let exercise = figureA(240);
  if (comparison) {
    // A number, or a text with more than blanks, stands in for figure B, as the validator compared.
    const given = measureText(item.gia_tri_b);
    const givenUnit = item.so_sanh_quantity === 'chu_vi' ? unit : `${unit}²`;
    exercise = (
      <ComparisonRow
        left={figureA(150)}
        right={
          given !== null ? (
            <GivenValue text={given} unit={givenUnit} />
          ) : (
            <PlaneFormulaFigure
              shape={textOf(item.shape_b) || 'tam_giac'}
              measures={measuresOf(item, '_b')}
              unit={unit}
              size={150}
            />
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
      unit={item.mode === 'chu_vi' ? unit : `${unit}²`}
    />
  );
}
