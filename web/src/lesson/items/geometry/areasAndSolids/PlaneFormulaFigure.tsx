import { formatDecimal } from '../../../kit/formatNumber';
import { lineSpots } from '../../../../lib/labelPlacement';
import { SegmentLines } from '../../../../ui/SegmentLines';
import { Figure, INK, Label, PointDot, VIOLET } from '../marks';
import { originBox, pointsAttribute } from '../plane';
import { formulaDrawing, formulaSizes, type Measure } from './formulaLayout';
import { measureText, positiveMeasure } from './measures';

export interface PlaneMeasures {
  day: unknown;
  cao: unknown;
  dayLon: unknown;
  dayBe: unknown;
  banKinh: unknown;
  duongKinh: unknown;
}

const WORDS: Record<Measure, string> = {
  cao: 'cao',
  day: 'đáy',
  dayLon: 'đáy lớn',
  dayBe: 'đáy bé',
  banKinh: 'bán kính',
  duongKinh: 'đường kính',
};

export interface PlaneFormulaFigureProps {
  shape: string;
  measures: PlaneMeasures;
  unit: string;
  size?: number;
}

/** A triangle, trapezium or circle with its measures written on it; nothing when one it needs is missing. */
export function PlaneFormulaFigure({ shape, measures, unit, size = 240 }: PlaneFormulaFigureProps) {
  const sizes = formulaSizes(size);
  const written = (measure: Measure) =>
    `${WORDS[measure]} ${formatDecimal(measureText(measures[measure]) ?? '')} ${unit}`;
  const drawing = formulaDrawing(
    shape,
    {
      day: positiveMeasure(measures.day),
      cao: positiveMeasure(measures.cao),
      dayLon: positiveMeasure(measures.dayLon),
      dayBe: positiveMeasure(measures.dayBe),
      banKinh: positiveMeasure(measures.banKinh),
      duongKinh: positiveMeasure(measures.duongKinh),
    },
    sizes,
    written,
  );
  if (!drawing) return null;
  const { outline, dashed } = drawing;
  const paint = { fill: VIOLET, fillOpacity: 0.15, stroke: VIOLET, strokeWidth: 3 };
  return (
    <Figure viewBox={originBox(size)} data-testid="plane-figure">
      {outline.kind === 'polygon' ? (
        <polygon
          points={pointsAttribute(outline.points)}
          data-sides={outline.sides.map((side) => side ?? '').join(',')}
          {...paint}
        />
      ) : (
        <circle cx={outline.centre.x} cy={outline.centre.y} r={outline.radius} {...paint} />
      )}
      <SegmentLines
        segments={dashed}
        stroke={INK}
        strokeWidth={2}
        strokeDasharray="5 4"
        data-line={drawing.dashedMeasure}
      />
      {drawing.centreDot && <PointDot at={drawing.centreDot} radius={4} />}
      {drawing.labels.flatMap((label) =>
        lineSpots(label.at, label.lines.length, sizes.typeSize).map((at, i) => (
          <Label
            key={`${label.measure}-${i}`}
            at={at}
            size={sizes.typeSize}
            anchor={at.anchor}
            names={label.measure}
          >
            {label.lines[i]}
          </Label>
        )),
      )}
    </Figure>
  );
}
