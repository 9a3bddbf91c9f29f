// Where the label of a figure's height stands: beside the dashed height line
// where the figure leaves room, else written into a break of that line, else
// above a vertex on the line drawn on up to it; never by another side, where
// it would read as that side's measure.
import {
  CENTRAL_BASELINE_EM,
  CLEARANCE,
  DESCENT_EM,
  LINE_EM,
  linesBoxes,
  linesFit,
  measureLayouts,
  type Rect,
  type Segment,
  type Spot,
  unionBox,
} from './labelPlacement';

export interface HeightLabel {
  /** The first line's baseline; a second line stands LINE_EM lower. */
  at: Spot;
  lines: string[];
  /** The dashed height line as drawn: whole, broken for the label, or drawn on up to it. */
  pieces: Segment[];
}

export interface HeightLabelRequest {
  /** The vertical height line, top first. */
  height: Segment;
  text: string;
  size: number;
  /** The figure's other lines. */
  others: readonly Segment[];
  bounds: Rect;
  /** Distance between the label and the line beside it. */
  gap: number;
  /** The side tried first at each height. */
  side: 'right' | 'left';
  /** The line's top is a vertex with room above it for the label (a triangle's apex). */
  apexOnTop: boolean;
}

// Tried heights on each side of the middle of the line.
const STEPS = 6;
// A broken line keeps at least this much on both sides of the label, so
// that both its ends still show.
const LINE_LEFT = 2;
// The line stops this far from the label's box.
const MARGIN = CLEARANCE + 1;
// How far a label above the apex stands from it.
const ABOVE_APEX = 10;

/** The label's box middles to try: half-way first, then lower, then higher. */
function middles(top: number, bottom: number): number[] {
  const middle = (top + bottom) / 2;
  const half = (bottom - top) / 2;
  return [
    middle,
    ...Array.from({ length: STEPS }, (_, i) => middle + (half * (i + 1)) / (STEPS + 1)),
    ...Array.from({ length: STEPS }, (_, i) => middle - (half * (i + 1)) / (STEPS + 1)),
  ];
}

/** The first line's baseline for a label of `count` lines centred on `middle`. */
const baselineFor = (middle: number, count: number, size: number) =>
  middle + CENTRAL_BASELINE_EM * size - ((count - 1) * LINE_EM * size) / 2;

const vertical = (x: number, from: number, to: number): Segment => ({
  from: { x, y: from },
  to: { x, y: to },
});

/** Beside the line: one line, then two, at each height, on the preferred side first. */
function* besideLine({ height, text, size, gap, side }: HeightLabelRequest) {
  const x = height.from.x;
  const sides: Spot[] = [
    { x: x + gap, y: 0, anchor: 'start' },
    { x: x - gap, y: 0, anchor: 'end' },
  ];
  if (side === 'left') sides.reverse();
  for (const lines of measureLayouts(text)) {
    for (const middle of middles(height.from.y, height.to.y)) {
      for (const beside of sides) {
        const at = { ...beside, y: baselineFor(middle, lines.length, size) };
        yield { at, lines, pieces: [height] };
      }
    }
  }
}

/** Centred on the line, which is left out under the label. */
function* inBreak({ height, text, size }: HeightLabelRequest) {
  const [x, top, bottom] = [height.from.x, height.from.y, height.to.y];
  for (const lines of measureLayouts(text)) {
    for (const middle of middles(top, bottom)) {
      const at: Spot = { x, y: baselineFor(middle, lines.length, size), anchor: 'middle' };
      const box = unionBox(linesBoxes(at, lines, size));
      const [gapTop, gapBottom] = [box.top - MARGIN, box.bottom + MARGIN];
      if (gapTop - top < LINE_LEFT || bottom - gapBottom < LINE_LEFT) continue;
      yield { at, lines, pieces: [vertical(x, top, gapTop), vertical(x, gapBottom, bottom)] };
    }
  }
}

/** Above the apex, the line drawn on up to the label. */
function* aboveApex({ height, text, size, apexOnTop }: HeightLabelRequest) {
  if (!apexOnTop) return;
  const [x, top, bottom] = [height.from.x, height.from.y, height.to.y];
  for (const lines of measureLayouts(text)) {
    const last = top - ABOVE_APEX - DESCENT_EM * size;
    const at: Spot = { x, y: last - (lines.length - 1) * LINE_EM * size, anchor: 'middle' };
    yield { at, lines, pieces: [vertical(x, top - ABOVE_APEX + MARGIN, bottom)] };
  }
}

/**
 * The first place, in the order beside, in a break, above the apex, where
 * the label keeps clear of every line and inside the bounds, nearer the
 * height than any other line. When none does, beside the line at half height.
 */
export function placeHeightLabel(request: HeightLabelRequest): HeightLabel {
  const { size, others, bounds } = request;
  for (const places of [besideLine, inBreak, aboveApex]) {
    for (const place of places(request)) {
      if (linesFit(place.at, place.lines, size, others, bounds, place.pieces)) return place;
    }
  }
  return besideLine(request).next().value!;
}
