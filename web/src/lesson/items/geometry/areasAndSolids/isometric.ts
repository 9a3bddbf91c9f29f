// Solids seen from above at an angle: a block of unit cubes and a measured box.
import { outlineSegments, placeLabel } from '../../../../lib/labelPlacement';
import { boundsOf, grow, round2, type Box, type Point } from '../plane';

export type FaceKind = 'top' | 'front' | 'side';

export interface Face {
  kind: FaceKind;
  points: Point[];
}

/** Smaller cells for bigger blocks, so that a 6 × 6 × 6 block still fits. */
export function cubeCellWidth(a: number, b: number, c: number): number {
  const largest = Math.max(a, b, c);
  if (largest <= 3) return 34;
  if (largest <= 5) return 26;
  return 20;
}

export interface UnitCubesDrawing {
  cell: number;
  faces: Face[];
  viewBox: Box;
}

const BLOCK_SPACE = 12;

/** The visible faces of an a × b × c block, drawn top, front, side; null unless all three are whole and positive. */
export function unitCubes(a: number, b: number, c: number): UnitCubesDrawing | null {
  if (![a, b, c].every((n) => Number.isInteger(n) && n >= 1)) return null;
  const w = cubeCellWidth(a, b, c);
  const h = 0.85 * w;
  const at = (x: number, y: number, z: number): Point => ({
    x: round2(((x - y) * w) / 2),
    y: round2((-(x + y) * h) / 2 - z * h),
  });
  const faces: Face[] = [];
  for (let x = 0; x < a; x++)
    for (let y = 0; y < b; y++)
      faces.push({
        kind: 'top',
        points: [at(x, y, c), at(x + 1, y, c), at(x + 1, y + 1, c), at(x, y + 1, c)],
      });
  for (let x = 0; x < a; x++)
    for (let z = 0; z < c; z++)
      faces.push({
        kind: 'front',
        points: [at(x, 0, z), at(x + 1, 0, z), at(x + 1, 0, z + 1), at(x, 0, z + 1)],
      });
  for (let y = 0; y < b; y++)
    for (let z = 0; z < c; z++)
      faces.push({
        kind: 'side',
        points: [at(0, y, z), at(0, y + 1, z), at(0, y + 1, z + 1), at(0, y, z + 1)],
      });
  const corners = [0, a].flatMap((x) => [0, b].flatMap((y) => [0, c].map((z) => at(x, y, z))));
  return { cell: w, faces, viewBox: grow(boundsOf(corners), BLOCK_SPACE) };
}

export interface BoxDrawing {
  silhouette: Point[];
  faces: { points: Point[]; opacity: number }[];
  /** Under the front bottom edge; in the left face; right of the right edge. */
  lengthLabel: Point;
  widthLabel: Point;
  heightLabel: Point;
  viewBox: Box;
}

const BOX_SPACE = 46;
const SHORTEST_EDGE = 0.4;

/**
 * A box of length, width and height in proportion, no edge under 0.4 of the
 * longest; null unless all are positive. Like the unit cubes, it is seen from
 * above: the top and the faces at y = 0 and x = 0 face the viewer.
 */
export function measuredBox(l: number, w: number, h: number, scale: number): BoxDrawing | null {
  if (![l, w, h].every((n) => n > 0 && Number.isFinite(n))) return null;
  const longest = Math.max(l, w, h);
  const edge = (n: number) => Math.max(SHORTEST_EDGE, n / longest) * 80 * scale;
  const [ex, ey, ez] = [edge(l), edge(w), edge(h)];
  const at = (x: number, y: number, z: number): Point => ({
    x: round2(0.866 * (x * ex - y * ey)),
    y: round2(-0.5 * (x * ex + y * ey) - z * ez),
  });
  const mid = (p: Point, q: Point): Point => ({
    x: round2((p.x + q.x) / 2),
    y: round2((p.y + q.y) / 2),
  });
  const corners = [0, 1].flatMap((x) => [0, 1].flatMap((y) => [0, 1].map((z) => at(x, y, z))));
  const front = mid(at(0, 0, 0), at(1, 0, 0));
  const left = mid(at(0, 1, 0), at(0, 0, 1));
  const right = mid(at(1, 0, 0), at(1, 0, 1));
  return {
    silhouette: [at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1), at(0, 1, 0)],
    faces: [
      { points: [at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)], opacity: 1 },
      { points: [at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)], opacity: 0.8 },
      { points: [at(0, 0, 0), at(0, 1, 0), at(0, 1, 1), at(0, 0, 1)], opacity: 0.6 },
    ],
    lengthLabel: { x: front.x, y: front.y + 20 },
    widthLabel: left,
    heightLabel: { x: right.x + 20, y: right.y },
    viewBox: grow(boundsOf(corners), BOX_SPACE),
  };
}

const LABEL_STEP = 4;
const LABEL_STEPS = 10;

/**
 * Where a label of the front bottom edge, `size` pixels high and centred on
 * its point, stands clear of the box's lines: at its usual place, else lowered
 * step by step (a long label such as "cạnh 3 cm" would reach the corners).
 */
export function clearLengthLabel(drawing: BoxDrawing, text: string, size: number): Point {
  const lines = [drawing.silhouette, ...drawing.faces.map((f) => f.points)].flatMap((points) =>
    outlineSegments(points),
  );
  const { x, y } = drawing.lengthLabel;
  const spots = Array.from({ length: LABEL_STEPS + 1 }, (_, i) => ({
    x,
    y: y + i * LABEL_STEP,
    anchor: 'middle' as const,
  }));
  const { viewBox } = drawing;
  const bounds = {
    left: viewBox.x,
    top: viewBox.y,
    right: viewBox.x + viewBox.width,
    bottom: viewBox.y + viewBox.height,
  };
  const spot = placeLabel(spots, { text, size, baseline: 'central' }, lines, bounds);
  return { x: spot.x, y: spot.y };
}
