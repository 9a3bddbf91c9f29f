// The plane figure of an area exercise, fitted into its square: a triangle
// or a trapezium in proportion to its measures, a circle always the same size.
import {
  LINE_EM,
  outlineSegments,
  placeLines,
  type Segment,
  type Spot,
} from '../../../../lib/labelPlacement';
import { round2, type Point } from '../plane';

export interface FormulaSizes {
  size: number;
  margin: number;
  area: number;
  typeSize: number;
}

export function formulaSizes(size: number): FormulaSizes {
  const margin = (46 * size) / 240;
  return {
    size,
    margin,
    area: size - 2 * margin,
    typeSize: Math.max(11, Math.round((15 * size) / 240)),
  };
}

export interface FormulaLabel {
  /** Which measure the label names. */
  measure: 'cao' | 'day' | 'dayLon' | 'dayBe' | 'banKinh' | 'duongKinh';
  at: Point;
  anchor: 'start' | 'middle' | 'end';
  /** Written on two lines, the word above its measure, where one line has no room. */
  split?: boolean;
}

export type FormulaOutline =
  { kind: 'polygon'; points: Point[] } | { kind: 'circle'; centre: Point; radius: number };

export interface FormulaDrawing {
  outline: FormulaOutline;
  /** The dashed measure line. */
  dashed: [Point, Point];
  centreDot: Point | null;
  labels: FormulaLabel[];
}

/** Positive measures of the figure; the others are null. */
export interface FormulaMeasures {
  day: number | null;
  cao: number | null;
  dayLon: number | null;
  dayBe: number | null;
  banKinh: number | null;
  duongKinh: number | null;
}

const GAP = 8;
const STEPS = 6;

/** The x of the side from `a` to `b` at height y. */
const sideXAt = (a: Point, b: Point, y: number) => a.x + ((y - a.y) / (b.y - a.y)) * (b.x - a.x);

/**
 * Where the height's label stands: beside the dashed height line at half
 * height, else lower down beside it where the figure is wider, else outside a
 * slanted side; the first place clear of every line and inside the square.
 */
function heightLabel(
  outline: Point[],
  sides: { left: readonly [Point, Point]; right: readonly [Point, Point] },
  dashed: [Point, Point],
  text: string,
  sizes: FormulaSizes,
): FormulaLabel {
  const [top, bottom] = [dashed[0].y, dashed[1].y];
  const x = dashed[0].x;
  const lines: Segment[] = [...outlineSegments(outline), { from: dashed[0], to: dashed[1] }];
  // Heights beside the line: half-way first, then lower, then higher.
  const middle = (top + bottom) / 2;
  const lowest = bottom - GAP;
  const highest = top + sizes.typeSize;
  const heights = [
    ...Array.from({ length: STEPS + 1 }, (_, i) => middle + ((lowest - middle) * i) / STEPS),
    ...Array.from({ length: STEPS }, (_, i) => middle - ((middle - highest) * (i + 1)) / STEPS),
  ].map(round2);
  const spots: Spot[] = heights.flatMap((y): Spot[] => [
    { x: x + GAP, y, anchor: 'start' },
    { x: x - GAP, y, anchor: 'end' },
  ]);
  for (let away = GAP; away <= STEPS * GAP; away += GAP) {
    for (const y of heights) {
      spots.push(
        { x: round2(sideXAt(...sides.right, y) + away), y, anchor: 'start' },
        { x: round2(sideXAt(...sides.left, y) - away), y, anchor: 'end' },
      );
    }
  }
  const bounds = { left: 0, top: 0, right: sizes.size, bottom: sizes.size };
  const oneLine = placeLines(spots, [text], sizes.typeSize, lines, bounds);
  if (oneLine)
    return { measure: 'cao', at: { x: oneLine.x, y: oneLine.y }, anchor: oneLine.anchor };
  // Two lines centred on the spot's height: "cao" over the measure.
  const [word = '', ...rest] = text.split(' ');
  const lift = (LINE_EM * sizes.typeSize) / 2;
  const raised = spots.map((spot) => ({ ...spot, y: round2(spot.y - lift) }));
  const twoLines = placeLines(raised, [word, rest.join(' ')], sizes.typeSize, lines, bounds);
  const spot = twoLines ?? spots[0]!;
  return {
    measure: 'cao',
    at: { x: spot.x, y: spot.y },
    anchor: spot.anchor,
    ...(twoLines ? { split: true } : {}),
  };
}

/**
 * The drawing, or null when a measure it needs is missing, zero or
 * unreadable; `heightText` is the height's label as written, which decides
 * where it fits.
 */
export function formulaDrawing(
  shape: string,
  m: FormulaMeasures,
  sizes: FormulaSizes,
  heightText = '',
): FormulaDrawing | null {
  const { size: s, margin, area, typeSize } = sizes;
  const mid = s / 2;
  if (shape === 'tam_giac' || shape === 'hinh_thang') {
    const base = shape === 'tam_giac' ? m.day : m.dayLon;
    if (base === null || m.cao === null) return null;
    if (shape === 'hinh_thang' && m.dayBe === null) return null;
    const k = Math.min(area / base, area / m.cao);
    const w = round2(base * k);
    const h = round2(m.cao * k);
    const bottom = round2(margin + h);
    const baseLabel: FormulaLabel = {
      measure: shape === 'tam_giac' ? 'day' : 'dayLon',
      at: { x: mid, y: round2(bottom + typeSize + 6) },
      anchor: 'middle',
    };
    const lower = [
      { x: round2(mid + w / 2), y: bottom },
      { x: round2(mid - w / 2), y: bottom },
    ];
    const dashed: [Point, Point] = [
      { x: mid, y: margin },
      { x: mid, y: bottom },
    ];
    if (shape === 'tam_giac') {
      const apex = { x: mid, y: margin };
      const points = [apex, ...lower];
      const sides = { right: [apex, lower[0]!], left: [apex, lower[1]!] } as const;
      return {
        outline: { kind: 'polygon', points },
        dashed,
        centreDot: null,
        labels: [heightLabel(points, sides, dashed, heightText, sizes), baseLabel],
      };
    }
    const top = round2(((m.dayBe ?? 0) * k) / 2);
    const points = [
      { x: round2(mid - top), y: margin },
      { x: round2(mid + top), y: margin },
      ...lower,
    ];
    return {
      outline: { kind: 'polygon', points },
      dashed,
      centreDot: null,
      labels: [
        heightLabel(
          points,
          { left: [points[0]!, lower[1]!], right: [points[1]!, lower[0]!] },
          dashed,
          heightText,
          sizes,
        ),
        { measure: 'dayBe', at: { x: mid, y: round2(margin - 8) }, anchor: 'middle' },
        baseLabel,
      ],
    };
  }
  if (m.banKinh === null && m.duongKinh === null) return null;
  const radius = area / 2;
  const centre = { x: mid, y: mid };
  return {
    outline: { kind: 'circle', centre, radius },
    dashed: [centre, { x: mid + radius, y: mid }],
    centreDot: centre,
    labels: [
      {
        measure: m.banKinh !== null ? 'banKinh' : 'duongKinh',
        at: { x: round2(mid + radius / 2), y: mid - 8 },
        anchor: 'middle',
      },
    ],
  };
}
