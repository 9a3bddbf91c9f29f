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
export const DESCENT_EM = 0.25;
/** The baseline below a line's middle: a label centred there has the same box. */
export const CENTRAL_BASELINE_EM = (ASCENT_EM - DESCENT_EM) / 2;
// Space kept between a label and any line (half a thick stroke and a little).
export const CLEARANCE = 2;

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

type Point = { x: number; y: number };

/** A circle as the closed chain of `chords` chords, standing in for it among a figure's lines. */
export function circleSegments(centre: Point, radius: number, chords = 72): Segment[] {
  return outlineSegments(
    Array.from({ length: chords }, (_, i) => {
      const angle = (2 * Math.PI * i) / chords;
      return { x: centre.x + radius * Math.cos(angle), y: centre.y + radius * Math.sin(angle) };
    }),
  );
}

function pointRectDistance(p: Point, r: Rect): number {
  const dx = Math.max(r.left - p.x, 0, p.x - r.right);
  const dy = Math.max(r.top - p.y, 0, p.y - r.bottom);
  return Math.hypot(dx, dy);
}

function pointSegmentDistance(p: Point, { from, to }: Segment): number {
  const [dx, dy] = [to.x - from.x, to.y - from.y];
  const length2 = dx * dx + dy * dy;
  const t =
    length2 === 0
      ? 0
      : Math.min(1, Math.max(0, ((p.x - from.x) * dx + (p.y - from.y) * dy) / length2));
  return Math.hypot(p.x - (from.x + t * dx), p.y - (from.y + t * dy));
}

/** How far the segment stays from the rectangle; 0 when they meet. */
export function segmentRectDistance(segment: Segment, r: Rect): number {
  if (segmentMeetsRect(segment, r)) return 0;
  // Apart, two convex shapes come nearest at a corner of one of them.
  const corners = [
    { x: r.left, y: r.top },
    { x: r.right, y: r.top },
    { x: r.right, y: r.bottom },
    { x: r.left, y: r.bottom },
  ];
  return Math.min(
    pointRectDistance(segment.from, r),
    pointRectDistance(segment.to, r),
    ...corners.map((corner) => pointSegmentDistance(corner, segment)),
  );
}

// Lines meeting at a corner lie equally near a label by that corner.
const TIE = 0.01;

/** Whether no line of `others` comes nearer to the box than the nearest of `named`. */
export function nearestIsNamed(box: Rect, named: readonly Segment[], others: readonly Segment[]) {
  const own = Math.min(...named.map((line) => segmentRectDistance(line, box)));
  return others.every((line) => segmentRectDistance(line, box) + TIE >= own);
}

/** The box holding every box. */
export function unionBox(boxes: readonly Rect[]): Rect {
  return {
    left: Math.min(...boxes.map((b) => b.left)),
    top: Math.min(...boxes.map((b) => b.top)),
    right: Math.max(...boxes.map((b) => b.right)),
    bottom: Math.max(...boxes.map((b) => b.bottom)),
  };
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
 * A measure's label on one line, then on two: the name above the value and
 * its unit ("bán kính 5 cm" → "bán kính" / "5 cm").
 */
export function measureLayouts(text: string): string[][] {
  const words = text.split(' ');
  if (words.length < 3) return [[text]];
  return [[text], [words.slice(0, -2).join(' '), words.slice(-2).join(' ')]];
}

/** The boxes of a label's lines, the first line's baseline at `spot`. */
export const linesBoxes = (spot: Spot, lines: readonly string[], size: number): Rect[] =>
  lineSpots(spot, lines.length, size).map((at, i) => labelBox(at, { text: lines[i]!, size }));

/**
 * Whether a label of these lines at `spot` keeps clear of every segment and
 * inside `bounds`, and, when it names lines, stands nearer to them than to
 * any other.
 */
export function linesFit(
  spot: Spot,
  lines: readonly string[],
  size: number,
  others: readonly Segment[],
  bounds: Rect | null = null,
  named: readonly Segment[] = [],
): boolean {
  const all = [...others, ...named];
  const spots = lineSpots(spot, lines.length, size);
  if (!spots.every((at, i) => labelFits(at, { text: lines[i]!, size }, all, bounds))) return false;
  return (
    named.length === 0 || nearestIsNamed(unionBox(linesBoxes(spot, lines, size)), named, others)
  );
}

/**
 * The first of the spots, in order of preference, where a label of these
 * lines (the first line's baseline at the spot) fits, nearest the lines it
 * names when it names some; null when none does.
 */
export function placeLines(
  spots: readonly Spot[],
  lines: readonly string[],
  size: number,
  others: readonly Segment[],
  bounds: Rect | null = null,
  named: readonly Segment[] = [],
): Spot | null {
  return spots.find((spot) => linesFit(spot, lines, size, others, bounds, named)) ?? null;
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
