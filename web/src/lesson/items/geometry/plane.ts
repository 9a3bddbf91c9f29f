// Plane geometry of the figures, in SVG coordinates (y grows downwards).
// Angles are in degrees, counter-clockwise on screen from the positive x axis.

export interface Point {
  x: number;
  y: number;
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

const RADIANS = Math.PI / 180;

/** Keeps attributes short and stable: two decimals are finer than a pixel. */
export const round2 = (n: number): number => Math.round(n * 100) / 100;

/** The point at `distance` from `center` in the direction `deg`. */
export function pointAt(center: Point, distance: number, deg: number): Point {
  return {
    x: round2(center.x + distance * Math.cos(deg * RADIANS)),
    y: round2(center.y - distance * Math.sin(deg * RADIANS)),
  };
}

/** The arc from `fromDeg` to `toDeg`, counter-clockwise on screen; the large form above 180°. */
export function arcPath(center: Point, radius: number, fromDeg: number, toDeg: number): string {
  const start = pointAt(center, radius, fromDeg);
  const end = pointAt(center, radius, toDeg);
  const large = toDeg - fromDeg > 180 ? 1 : 0;
  return `M ${start.x} ${start.y} A ${radius} ${radius} 0 ${large} 0 ${end.x} ${end.y}`;
}

/** The extreme points of that arc: its ends and every quarter turn it passes. */
export function arcExtremes(center: Point, radius: number, fromDeg: number, toDeg: number) {
  const points = [pointAt(center, radius, fromDeg), pointAt(center, radius, toDeg)];
  for (let q = Math.ceil(fromDeg / 90) * 90; q < toDeg; q += 90) {
    points.push(pointAt(center, radius, q));
  }
  return points;
}

export function boundsOf(points: readonly Point[]): Box {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { x, y, width: Math.max(...xs) - x, height: Math.max(...ys) - y };
}

export function unionOf(boxes: readonly Box[]): Box {
  return boundsOf(
    boxes.flatMap((b) => [
      { x: b.x, y: b.y },
      { x: b.x + b.width, y: b.y + b.height },
    ]),
  );
}

export function grow(box: Box, by: number): Box {
  return {
    x: round2(box.x - by),
    y: round2(box.y - by),
    width: round2(box.width + 2 * by),
    height: round2(box.height + 2 * by),
  };
}

export const viewBoxOf = (box: Box): string => `${box.x} ${box.y} ${box.width} ${box.height}`;

/** The box from the origin to `width` × `height`. */
export const originBox = (width: number, height = width): Box => ({ x: 0, y: 0, width, height });

/** The `points` attribute of a polygon or polyline through `list`. */
export const pointsAttribute = (list: readonly Point[]): string =>
  list.map((p) => `${p.x},${p.y}`).join(' ');

/**
 * The room a bold label takes, roughly: `anchor` is its centre horizontally
 * and its baseline ("alphabetic") or its middle ("central") vertically.
 */
export function labelBox(
  anchor: Point,
  text: string,
  size: number,
  baseline: 'alphabetic' | 'central',
): Box {
  const width = 0.7 * size * [...text].length;
  const top = baseline === 'central' ? anchor.y - size / 2 : anchor.y - size;
  return {
    x: anchor.x - width / 2,
    y: top,
    width,
    height: size * (baseline === 'central' ? 1 : 1.3),
  };
}

/** The drawn size of a view box whose longer side is `side` pixels. */
export function fitInto(box: Box, side: number): { width: number; height: number } {
  const k = side / Math.max(box.width, box.height);
  return { width: round2(box.width * k), height: round2(box.height * k) };
}
