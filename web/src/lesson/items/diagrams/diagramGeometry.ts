// Sizes of the number-problem drawings, kept free of NaN and negative sizes
// whatever the document holds.
import type { ThemeHue } from '../../../styles/themeColors';

/** Most cells or columns one drawing holds, so a single item cannot freeze the page. */
export const MAX_DRAWN_CELLS = 400;

export const MIN_GAP_SHARE = 0.15;

/**
 * Each gap's share of the line: its ratio of the total, at least 0.15, then
 * all shares scaled to add up to 1. Without usable ratios the gaps are equal.
 */
export function segmentShares(ratios: readonly number[]): number[] {
  if (ratios.length === 0) return [];
  const sum = ratios.reduce((s, r) => s + r, 0);
  const raw = ratios.map((r) => Math.max(MIN_GAP_SHARE, sum > 0 ? r / sum : 1 / ratios.length));
  const total = raw.reduce((s, r) => s + r, 0);
  return raw.map((r) => r / total);
}

export const SEGMENT_LEFT = 30;
export const SEGMENT_SPAN = 260;

/** The x of every point: the first at 30, each next one its gap's share of 260 further. */
export function pointPositions(shares: readonly number[]): number[] {
  const xs = [SEGMENT_LEFT];
  for (const share of shares) xs.push(xs[xs.length - 1]! + share * SEGMENT_SPAN);
  return xs;
}

/** A bar of the bar model: 60 pixels plus 200 times its share of the largest value. */
export function segmentBarWidth(value: number, maxValue: number): number {
  if (!(maxValue > 0) || !Number.isFinite(maxValue) || !Number.isFinite(value)) return 60;
  return 60 + 200 * Math.min(1, Math.max(0, value / maxValue));
}

// Each bar carries its value: the hues are drawn as fills under text.
const COLOUR_RULES: ReadonlyArray<readonly [RegExp, ThemeHue]> = [
  [/xanh\s*lá/, 'mint'],
  [/xanh/, 'sky'],
  [/đỏ/, 'coral'],
  [/vàng/, 'sun'],
  [/tím/, 'violet'],
];

const labelColour = (label: string) =>
  COLOUR_RULES.find(([rule]) => rule.test(label.toLowerCase()))?.[1];

/** The hues of bars A and B: those their labels name when they differ, else coral and sky. */
export function barColours(labelA: string, labelB: string): [ThemeHue, ThemeHue] {
  const a = labelColour(labelA);
  const b = labelColour(labelB);
  return a && b && a !== b ? [a, b] : ['coral', 'sky'];
}
