import { containsWord } from '../../kit/emojiForText';

/** Colour words of the bar labels; the two-word colours come first so they match whole. */
export const BAR_COLOURS: ReadonlyArray<readonly [word: string, colour: string]> = [
  ['xanh lá', '#43A047'],
  ['xanh dương', '#1E88E5'],
  ['vàng', '#FDD835'],
  ['đỏ', '#E53935'],
  ['cam', '#FB8C00'],
  ['tím', '#8E24AA'],
  ['hồng', '#EC407A'],
  ['nâu', '#6D4C41'],
  ['đen', '#3A3A3A'],
  ['xám', '#9E9E9E'],
  ['trắng', '#E8E8E0'],
];

/** The white of the bars, which needs an outline on the white card. */
export const WHITE_BAR = '#E8E8E0';

/** The colour named in a label ("bút chì màu đỏ"), else the fallback. */
export function colourForLabel(label: string, fallback: string): string {
  const lower = label.toLowerCase();
  return BAR_COLOURS.find(([word]) => containsWord(lower, word))?.[1] ?? fallback;
}

export const BAR_MIN = 40;
export const BAR_MAX = 220;

/**
 * The widths of two bars: the longer one 220 pixels, the other in proportion
 * but never under 40. When a length is zero or negative, proportion means
 * nothing; the widths then run linearly from 40 (shorter) to 220 (longer).
 */
export function lengthBarWidths(a: number, b: number): [number, number] {
  if (a > 0 && b > 0) {
    const max = Math.max(a, b);
    return [BAR_MIN + ((BAR_MAX - BAR_MIN) * a) / max, BAR_MIN + ((BAR_MAX - BAR_MIN) * b) / max];
  }
  const low = Math.min(a, b);
  const span = Math.max(a, b) - low;
  const width = (x: number) =>
    span > 0 ? BAR_MIN + ((BAR_MAX - BAR_MIN) * (x - low)) / span : BAR_MAX;
  return [width(a), width(b)];
}
