// The two line figures: the lines, marks and letters before any turning.
import { themeColor } from '../../../../styles/themeColors';
import { randomInt, type Random } from '../../../../lib/random';
import { pointAt, type Point } from '../plane';

export const LINE_COLORS = [
  themeColor.violet,
  themeColor.coral,
  themeColor.sky,
  themeColor.mint,
] as const;

export interface Segment {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
}

export interface LineMarks {
  lines: Segment[];
  /** Top-left corners of the right-angle marks (16 × 16, above and right of a crossing). */
  rightAngles: Point[];
  /** Tips of the chevrons marking parallel lines. */
  parallels: Point[];
}

export const RIGHT_ANGLE_MARK = 16;

const horizontal = (y: number, from: number, to: number): Segment => ({
  x1: from,
  y1: y,
  x2: to,
  y2: y,
});
const vertical = (x: number, from: number, to: number): Segment => ({
  x1: x,
  y1: from,
  x2: x,
  y2: to,
});

/** Two lines about the centre (100, 100): `spread` is pixels apart or degrees between them. */
export function linePair(relation: string, spread: number): LineMarks {
  if (relation === 'vuong_goc') {
    return {
      lines: [horizontal(100, 20, 180), vertical(100, 20, 180)],
      rightAngles: [{ x: 100, y: 84 }],
      parallels: [],
    };
  }
  if (relation === 'song_song') {
    const ys = [100 - spread / 2, 100 + spread / 2];
    return {
      lines: ys.map((y) => horizontal(y, 20, 180)),
      rightAngles: [],
      parallels: ys.map((y) => ({ x: 100, y })),
    };
  }
  const centre = { x: 100, y: 100 };
  const half = spread / 2;
  const a = pointAt(centre, 80, half);
  const b = pointAt(centre, 80, -half);
  return {
    lines: [
      { x1: 200 - a.x, y1: 200 - a.y, x2: a.x, y2: a.y },
      { x1: 200 - b.x, y1: 200 - b.y, x2: b.x, y2: b.y },
    ],
    rightAngles: [],
    parallels: [],
  };
}

export interface LineLetter {
  text: 'a' | 'b' | 'c';
  x: number;
  y: number;
  anchor: 'start' | 'middle';
}

/** Line b across the middle, a above and c below it: vertical when perpendicular to b. */
export function lineTriple(
  givenAB: string,
  givenBC: string,
): LineMarks & { letters: LineLetter[] } {
  const marks: LineMarks = { lines: [horizontal(100, 20, 200)], rightAngles: [], parallels: [] };
  const letters: LineLetter[] = [{ text: 'b', x: 207, y: 105, anchor: 'start' }];
  if (givenAB === 'song_song' || givenBC === 'song_song') marks.parallels.push({ x: 116, y: 100 });
  const side = (given: string, text: 'a' | 'c', x: number, y: number, letterY: number) => {
    if (given === 'vuong_goc') {
      marks.lines.push(vertical(x, 15, 185));
      marks.rightAngles.push({ x, y: 84 });
      letters.push({ text, x, y: letterY, anchor: 'middle' });
    } else {
      marks.lines.push(horizontal(y, 20, 200));
      marks.parallels.push({ x: 116, y });
      letters.push({ text, x: 207, y: y + 5, anchor: 'start' });
    }
  };
  side(givenAB, 'a', 60, 50, 12);
  side(givenBC, 'c', 160, 150, 198);
  return { ...marks, letters };
}

export interface LineLook {
  rotation: number;
  spread: number;
  color: string;
}

/** Drawn once per item: turn (0–359°), spread and colour of the line pair. */
export function drawLinePairLook(relation: string, random: Random): LineLook {
  const rotation = randomInt(0, 359, random);
  const u = random();
  const spread = relation === 'song_song' ? 40 + 50 * u : 35 + 35 * u;
  return { rotation, spread, color: drawLineColor(random) };
}

export function drawLineColor(random: Random): string {
  return LINE_COLORS[Math.floor(random() * LINE_COLORS.length)] ?? LINE_COLORS[0];
}
