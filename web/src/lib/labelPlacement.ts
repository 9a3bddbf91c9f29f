// Where a drawing's text label may stand: its box estimated from the type
// size and the number of letters, and tested against the drawing's lines.

export interface Spot {
  x: number;
  y: number;
  anchor: 'start' | 'middle' | 'end';
}

export interface LabelText {
  text: string;
  size: number;
  /** "central" when y is the text's middle, else y is its baseline. */
  baseline?: 'alphabetic' | 'central';
}

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Segment {
  from: { x: number; y: number };
  to: { x: number; y: number };
}

// Average width of a bold letter in em, generous so an estimate that clears
// also clears on screen; the ascent leaves room for stacked Vietnamese marks.
export const LETTER_EM = 0.62;
const ASCENT_EM = 0.95;
const DESCENT_EM = 0.25;
// Space kept between a label and any line (half a thick stroke and a little).
const CLEARANCE = 2;

/** The estimated box of a label standing at `spot`. */
export function labelBox(spot: Spot, label: LabelText): Rect {
  const width = [...label.text].length * LETTER_EM * label.size;
  const left =
    spot.anchor === 'start' ? spot.x : spot.anchor === 'end' ? spot.x - width : spot.x - width / 2;
  const [above, below] =
    label.baseline === 'central'
      ? [0.6 * label.size, 0.6 * label.size]
      : [ASCENT_EM * label.size, DESCENT_EM * label.size];
  return { left, top: spot.y - above, right: left + width, bottom: spot.y + below };
}

/** Whether the segment touches the rectangle (clipping of the segment's parameter). */
export function segmentMeetsRect({ from, to }: Segment, r: Rect): boolean {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  let enter = 0;
  let leave = 1;
  const sides: [number, number][] = [
    [-dx, from.x - r.left],
    [dx, r.right - from.x],
    [-dy, from.y - r.top],
    [dy, r.bottom - from.y],
  ];
  for (const [p, q] of sides) {
    if (p === 0) {
      if (q < 0) return false;
    } else {
      const t = q / p;
      if (p < 0) enter = Math.max(enter, t);
      else leave = Math.min(leave, t);
      if (enter > leave) return false;
    }
  }
  return true;
}

/** The closed outline through `points` as segments. */
export function outlineSegments(points: readonly { x: number; y: number }[]): Segment[] {
  return points.map((from, i) => ({ from, to: points[(i + 1) % points.length]! }));
}

const grown = (r: Rect, by: number): Rect => ({
  left: r.left - by,
  top: r.top - by,
  right: r.right + by,
  bottom: r.bottom + by,
});

/** Whether the label's box at `spot` keeps clear of every segment and inside `bounds`. */
export function labelFits(
  spot: Spot,
  label: LabelText,
  lines: readonly Segment[],
  bounds: Rect | null = null,
): boolean {
  const box = labelBox(spot, label);
  const inside =
    bounds === null ||
    (box.left >= bounds.left &&
      box.right <= bounds.right &&
      box.top >= bounds.top &&
      box.bottom <= bounds.bottom);
  const near = grown(box, CLEARANCE);
  return inside && !lines.some((line) => segmentMeetsRect(line, near));
}

/** How far apart the baselines of a label's lines are, in em. */
export const LINE_EM = 1.2;

/** The baseline of each line of a label whose first line stands at `spot`. */
export const lineSpots = (spot: Spot, lines: number, size: number): Spot[] =>
  Array.from({ length: lines }, (_, i) => ({ ...spot, y: spot.y + i * LINE_EM * size }));

/**
 * The first of the spots, in order of preference, where a label of these
 * lines (the first line's baseline at the spot) fits; null when none does.
 */
export function placeLines(
  spots: readonly Spot[],
  lines: readonly string[],
  size: number,
  segments: readonly Segment[],
  bounds: Rect | null = null,
): Spot | null {
  return (
    spots.find((spot) =>
      lineSpots(spot, lines.length, size).every((at, i) =>
        labelFits(at, { text: lines[i]!, size }, segments, bounds),
      ),
    ) ?? null
  );
}

/** The first of the spots, in order of preference, where the label fits; else the first. */
export function placeLabel(
  spots: readonly Spot[],
  label: LabelText,
  lines: readonly Segment[],
  bounds: Rect | null = null,
): Spot {
  return spots.find((spot) => labelFits(spot, label, lines, bounds)) ?? spots[0]!;
}
