// Where the parts of the two angle figures go. Up to 90° the figures keep
// their fixed boxes; a wider opening would carry the second ray out of them,
// so above 90° the box is the room the drawing takes, plus a margin.
import {
  arcExtremes,
  arcPath,
  boundsOf,
  fitInto,
  grow,
  labelBox,
  pointAt,
  unionOf,
  type Box,
  type Point,
} from '../plane';

export const ANGLE_FIGURE = {
  size: 220,
  vertex: { x: 40, y: 180 },
  ray: 150,
  defaultOpening: 55,
  arc: 34,
  degreeDistance: 56,
  labelSize: 17,
  degreeSize: 15,
} as const;

export const SMALL_ANGLE_FIGURE = {
  size: 100,
  vertex: { x: 15, y: 85 },
  ray: 75,
  arc: 20,
  stroke: 4,
} as const;

/** Widest opening still drawn in the fixed boxes. */
const FIXED_BOX_UP_TO = 90;
const MARGIN = 8;
/** A point's dot: radius 6 and half its outline. */
const DOT_EXTENT = 7;

/** An opening in degrees up to a full turn, or null (drawn at the default without a measure). */
export function readOpening(value: unknown): number | null {
  return typeof value === 'number' && value > 0 && value <= 360 ? value : null;
}

export interface AngleLabels {
  vertex: string;
  first: string;
  second: string;
}

export interface AngleFigureLayout {
  opening: number;
  p1: Point;
  p2: Point;
  arc: string;
  /** Where the measure goes, when one is shown. */
  degree: Point | null;
  vertexLabel: Point;
  firstLabel: Point;
  secondLabel: Point;
  viewBox: Box;
  width: number;
  height: number;
}

const dotBox = (p: Point): Box => grow({ ...p, width: 0, height: 0 }, DOT_EXTENT);

export function angleFigureLayout(angleDeg: number | null, labels: AngleLabels): AngleFigureLayout {
  const { vertex, ray, arc, size, labelSize } = ANGLE_FIGURE;
  const opening = angleDeg ?? ANGLE_FIGURE.defaultOpening;
  const p1 = pointAt(vertex, ray, 0);
  const p2 = pointAt(vertex, ray, opening);
  const degree =
    angleDeg === null ? null : pointAt(vertex, ANGLE_FIGURE.degreeDistance, opening / 2);
  // Above 90° the second ray runs left of the vertex, through the usual place
  // of its label; the label then stands under the vertex.
  const vertexLabel =
    opening <= FIXED_BOX_UP_TO ? { x: 24, y: 186 } : { x: vertex.x, y: vertex.y + 26 };
  const firstLabel = { x: p1.x + 14, y: p1.y + 5 };
  const secondLabel = { x: p2.x, y: p2.y - 12 };
  const layout = {
    opening,
    p1,
    p2,
    arc: arcPath(vertex, arc, 0, opening),
    degree,
    vertexLabel,
    firstLabel,
    secondLabel,
  };
  if (opening <= FIXED_BOX_UP_TO) {
    return {
      ...layout,
      viewBox: { x: 0, y: 0, width: size, height: size },
      width: size,
      height: size,
    };
  }
  const parts: Box[] = [
    dotBox(vertex),
    dotBox(p1),
    dotBox(p2),
    boundsOf(arcExtremes(vertex, arc, 0, opening)),
    labelBox(vertexLabel, labels.vertex, labelSize, 'alphabetic'),
    labelBox(firstLabel, labels.first, labelSize, 'alphabetic'),
    labelBox(secondLabel, labels.second, labelSize, 'alphabetic'),
  ];
  if (degree) parts.push(labelBox(degree, `${opening}°`, ANGLE_FIGURE.degreeSize, 'central'));
  const viewBox = grow(unionOf(parts), MARGIN);
  return { ...layout, viewBox, ...fitInto(viewBox, size) };
}

/** The room a small angle's rays and arc take, with a margin. */
function smallAngleRoom(angleDeg: number): Box {
  const { vertex, ray, arc, stroke } = SMALL_ANGLE_FIGURE;
  const points = [vertex, pointAt(vertex, ray, 0), pointAt(vertex, ray, angleDeg)];
  return grow(boundsOf([...points, ...arcExtremes(vertex, arc, 0, angleDeg)]), stroke / 2 + MARGIN);
}

/**
 * One box for a row of small angles, so that every ray is drawn equally long:
 * the fixed box while no angle is wider than 90°, else the room they all take.
 */
export function sharedSmallAngleBox(anglesDeg: readonly number[]): Box {
  const { size } = SMALL_ANGLE_FIGURE;
  if (anglesDeg.every((deg) => deg <= FIXED_BOX_UP_TO))
    return { x: 0, y: 0, width: size, height: size };
  return unionOf(anglesDeg.map(smallAngleRoom));
}
