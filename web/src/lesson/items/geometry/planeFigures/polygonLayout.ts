// The polygon of a perimeter exercise: a model with y upwards, fitted into
// the 148-pixel square inside the drawing's margins, and its side labels.
import { CENTRAL_BASELINE_EM, linesFit, outlineSegments } from '../../../../lib/labelPlacement';
import { round2, type Point } from '../plane';

export const POLYGON_FIGURE = { size: 240, margin: 46, area: 148, labelGap: 22 } as const;

/** A general quadrilateral; its side lengths only label it. */
const QUADRILATERAL: readonly Point[] = [
  { x: 20, y: 100 },
  { x: 150, y: 120 },
  { x: 170, y: 10 },
  { x: 0, y: 0 },
];

const TINY = 0.0001;

export function sideCount(shape: string): number {
  return shape === 'tam_giac' ? 3 : 4;
}

/**
 * The model's corners (y upwards); side i runs from corner i to the next.
 * Null unless there are as many positive lengths as the shape has sides.
 */
export function polygonModel(shape: string, lengths: readonly number[]): Point[] | null {
  const n = sideCount(shape);
  if (lengths.length < n || lengths.slice(0, n).some((l) => !(l > 0 && Number.isFinite(l)))) {
    return null;
  }
  const [a = 0, b = 0, c = 0] = lengths;
  if (shape === 'tam_giac') {
    const x = (a * a + c * c - b * b) / (2 * a);
    return [
      { x: 0, y: 0 },
      { x: a, y: 0 },
      { x, y: Math.sqrt(Math.max(c * c - x * x, TINY)) },
    ];
  }
  if (shape === 'tu_giac') return [...QUADRILATERAL];
  const [w, h] = [a, b];
  return [
    { x: 0, y: h },
    { x: w, y: h },
    { x: w, y: 0 },
    { x: 0, y: 0 },
  ];
}

/** The model scaled into the drawing area, centred, y turned to grow downwards. */
export function fitPolygon(model: readonly Point[]): Point[] {
  const { margin, area } = POLYGON_FIGURE;
  const xs = model.map((p) => p.x);
  const ys = model.map((p) => p.y);
  const minX = Math.min(...xs);
  const maxY = Math.max(...ys);
  const sx = Math.max(Math.max(...xs) - minX, TINY);
  const sy = Math.max(maxY - Math.min(...ys), TINY);
  const k = Math.min(area / sx, area / sy);
  return model.map((p) => ({
    x: round2(margin + (area - sx * k) / 2 + (p.x - minX) * k),
    y: round2(margin + (area - sy * k) / 2 + (maxY - p.y) * k),
  }));
}

// How much farther out a label may move to keep clear of the sides.
const FURTHEST = 40;
const STEP = 2;

/**
 * Where each side's label goes (its middle): 22 pixels out from the side's
 * midpoint, away from the centre, or farther out until it keeps clear of
 * every side and stands nearest its own; at 22 when no place does.
 */
export function sideLabelPlaces(
  points: readonly Point[],
  texts: readonly string[],
  size: number,
): Point[] {
  const g = {
    x: points.reduce((s, p) => s + p.x, 0) / points.length,
    y: points.reduce((s, p) => s + p.y, 0) / points.length,
  };
  const sides = outlineSegments(points);
  const bounds = { left: 0, top: 0, right: POLYGON_FIGURE.size, bottom: POLYGON_FIGURE.size };
  return sides.map((side, i) => {
    const m = { x: (side.from.x + side.to.x) / 2, y: (side.from.y + side.to.y) / 2 };
    const d = Math.max(Math.hypot(m.x - g.x, m.y - g.y), TINY);
    const out = (gap: number) => ({
      x: round2(m.x + (gap * (m.x - g.x)) / d),
      y: round2(m.y + (gap * (m.y - g.y)) / d),
    });
    const others = sides.filter((_, j) => j !== i);
    const lines = [texts[i] ?? ''];
    for (
      let gap = POLYGON_FIGURE.labelGap;
      gap <= POLYGON_FIGURE.labelGap + FURTHEST;
      gap += STEP
    ) {
      const at = out(gap);
      const spot = { ...at, y: at.y + CENTRAL_BASELINE_EM * size, anchor: 'middle' as const };
      if (linesFit(spot, lines, size, others, bounds, [side])) return at;
    }
    return out(POLYGON_FIGURE.labelGap);
  });
}
