// Bar heights and pie slices of the picture-chart item, drawn only from
// finite, non-negative counts.
import { themeColor } from '../../../styles/themeColors';
import { polar } from '../measures/clockGeometry';

export const CHART_COLOURS = [themeColor.sky, themeColor.mint, themeColor.coral, themeColor.sun];

export const chartColour = (index: number) => CHART_COLOURS[index % CHART_COLOURS.length]!;

const BAR_MAX = 160;
const BAR_MIN = 8;

/** Each bar's height: its share of the largest count times 160, at least 8. */
export function barHeights(counts: readonly number[]): number[] {
  const max = Math.max(0, ...counts);
  return counts.map((c) =>
    max > 0 ? Math.max(BAR_MIN, (Math.max(0, c) / max) * BAR_MAX) : BAR_MIN,
  );
}

const CENTRE = 100;
const RADIUS = 90;

/** The point of the pie's rim at `degrees` clockwise from the top. */
function rim(degrees: number): string {
  const { x, y } = polar(CENTRE, CENTRE, RADIUS, degrees - 90);
  return `${x} ${y}`;
}

export type PieSlice = { kind: 'path'; d: string } | { kind: 'disc' } | { kind: 'none' };

/**
 * One slice per category, in order from the top, clockwise. A category that
 * holds the whole total is a full disc (an arc between equal points draws
 * nothing); an empty one draws nothing; a total of 0 gives no slices.
 */
export function pieSlices(counts: readonly number[]): PieSlice[] {
  const values = counts.map((c) => Math.max(0, c));
  const total = values.reduce((s, c) => s + c, 0);
  let start = 0;
  return values.map((c): PieSlice => {
    if (!(total > 0) || c === 0) return { kind: 'none' };
    if (c === total) return { kind: 'disc' };
    const end = start + (c / total) * 360;
    const large = end - start <= 180 ? 0 : 1;
    const d = `M ${CENTRE} ${CENTRE} L ${rim(end)} A ${RADIUS} ${RADIUS} 0 ${large} 0 ${rim(start)} Z`;
    start = end;
    return { kind: 'path', d };
  });
}

/** Each category's share of the total in whole percent, halves upwards; 0 without a total. */
export function piePercents(counts: readonly number[]): number[] {
  const values = counts.map((c) => Math.max(0, c));
  const total = values.reduce((s, c) => s + c, 0);
  return values.map((c) => (total > 0 ? Math.floor((c / total) * 100 + 0.5) : 0));
}
