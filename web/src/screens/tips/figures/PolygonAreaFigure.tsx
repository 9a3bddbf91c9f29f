import { CORAL, FigureBox, INK, Label, paint, VIOLET } from './svgParts';

export interface PolygonAreaFigureProps {
  shape: string;
  base: number;
  height: number;
  base2: number | null;
  unit: string;
}

const BASE_Y = 220;
const CENTRE = 130;

/** A triangle ("triangle") or a trapezoid (any other shape) with its dashed height. */
export function PolygonAreaFigure({ shape, base, height, base2, unit }: PolygonAreaFigureProps) {
  const k = 180 / Math.max(base, base2 ?? base, height);
  const left = CENTRE - (base * k) / 2;
  const right = CENTRE + (base * k) / 2;
  const top = BASE_Y - height * k;
  const middle = (top + BASE_Y) / 2;
  const triangle = shape === 'triangle';
  const topSide = (base2 ?? 0.6 * base) * k;
  const topLeft = CENTRE - topSide / 2;
  const heightX = triangle ? left + 0.4 * base * k : topLeft;
  const outline = triangle
    ? [
        [left, BASE_Y],
        [right, BASE_Y],
        [heightX, top],
      ]
    : [
        [left, BASE_Y],
        [right, BASE_Y],
        [topLeft + topSide, top],
        [topLeft, top],
      ];
  return (
    <FigureBox width={260} height={260}>
      <polygon
        points={outline.map((p) => p.join(',')).join(' ')}
        style={paint(INK, 3, VIOLET, 0.12)}
      />
      <line
        x1={heightX}
        y1={top}
        x2={heightX}
        y2={BASE_Y}
        strokeDasharray="4 3"
        style={paint(CORAL, 2)}
      />
      <Label x={CENTRE} y={242} size={13} color={INK}>
        {`${triangle ? 'đáy' : 'đáy lớn'} ${base} ${unit}`}
      </Label>
      {!triangle && (
        <Label x={CENTRE} y={top - 8} size={13} color={INK}>
          {base2 === null ? 'đáy nhỏ' : `đáy nhỏ ${base2} ${unit}`}
        </Label>
      )}
      <Label
        x={triangle ? heightX + 10 : heightX - 10}
        y={middle}
        size={13}
        color={CORAL}
        anchor={triangle ? 'start' : 'end'}
      >
        {`cao ${height} ${unit}`}
      </Label>
    </FigureBox>
  );
}
