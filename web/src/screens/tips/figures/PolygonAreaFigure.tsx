import { outlineSegments, placeLabel, type Spot } from '../../../lib/labelPlacement';
import { CORAL, FigureBox, INK, Label, paint, VIOLET } from './svgParts';

export interface PolygonAreaFigureProps {
  shape: string;
  base: number;
  height: number;
  base2: number | null;
  unit: string;
}

const BOX = 260;
const BASE_Y = 220;
const CENTRE = 130;
const TYPE = 13;
const GAP = 10;

type Point = { x: number; y: number };

/** The x of the side from `a` to `b` at height y. */
const sideXAt = (a: Point, b: Point, y: number) => a.x + ((y - a.y) / (b.y - a.y)) * (b.x - a.x);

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
  const outline: Point[] = triangle
    ? [
        { x: left, y: BASE_Y },
        { x: right, y: BASE_Y },
        { x: heightX, y: top },
      ]
    : [
        { x: left, y: BASE_Y },
        { x: right, y: BASE_Y },
        { x: topLeft + topSide, y: top },
        { x: topLeft, y: top },
      ];
  const heightLine = { from: { x: heightX, y: top }, to: { x: heightX, y: BASE_Y } };
  const lines = [...outlineSegments(outline), heightLine];
  const [leftSide, rightSide] = [
    [outline[0]!, outline[outline.length - 1]!],
    [outline[1]!, outline[2]!],
  ] as const;
  // Beside the height line first, then inside on its other side, then
  // outside the slanted sides: the first place that crosses no line.
  const besideHeight: Spot[] = [
    triangle
      ? { x: heightX + GAP, y: middle, anchor: 'start' }
      : { x: heightX - GAP, y: middle, anchor: 'end' },
    triangle
      ? { x: heightX - GAP, y: middle, anchor: 'end' }
      : { x: heightX + GAP, y: middle, anchor: 'start' },
    { x: sideXAt(rightSide[0], rightSide[1], middle) + GAP, y: middle, anchor: 'start' },
    { x: sideXAt(leftSide[0], leftSide[1], middle) - GAP, y: middle, anchor: 'end' },
  ];
  const heightText = `cao ${height} ${unit}`;
  const heightSpot = placeLabel(besideHeight, { text: heightText, size: TYPE }, lines, {
    left: 0,
    top: 0,
    right: BOX,
    bottom: BOX,
  });
  return (
    <FigureBox width={BOX} height={BOX}>
      <polygon
        points={outline.map((p) => `${p.x},${p.y}`).join(' ')}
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
      <Label x={CENTRE} y={242} size={TYPE} color={INK}>
        {`${triangle ? 'đáy' : 'đáy lớn'} ${base} ${unit}`}
      </Label>
      {!triangle && (
        <Label x={CENTRE} y={top - 8} size={TYPE} color={INK}>
          {`đáy nhỏ ${base2 ?? '…'} ${unit}`}
        </Label>
      )}
      <Label x={heightSpot.x} y={heightSpot.y} size={TYPE} color={CORAL} anchor={heightSpot.anchor}>
        {heightText}
      </Label>
    </FigureBox>
  );
}
