// @vitest-environment node
// Every pair of the theme's colours that the family reads as text on a fill
// meets 4.5:1 (WCAG 2 contrast of relative luminances): each hue's fill under
// text with its text colour, the deep shades as text on the paper colours,
// and ink.
import { readFileSync } from 'node:fs';
import { themeTextFill, type ThemeHue } from './themeColors';

const theme = readFileSync(new URL('./theme.css', import.meta.url), 'utf8');

function themeColour(name: string): string {
  const hex = new RegExp(`--color-${name}:\\s*(#[0-9a-f]{6});`, 'i').exec(theme)?.[1];
  if (hex === undefined) throw new Error(`theme.css has no --color-${name}`);
  return hex;
}

function luminance(hex: string): number {
  const [r = 0, g = 0, b = 0] = [1, 3, 5].map((at) => {
    const c = parseInt(hex.slice(at, at + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a: string, b: string): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light! + 0.05) / (dark! + 0.05);
}

test.each([
  ['#ffffff', '#000000', 21],
  ['#7f77dd', '#ffffff', 3.76],
  ['#d85a30', '#ffffff', 3.87],
])('the formula: %s against %s is %f:1', (a, b, ratio) => {
  expect(contrast(a, b)).toBeCloseTo(ratio, 2);
});

const HUES = Object.keys(themeTextFill) as ThemeHue[];

/** A colour of themeColors.ts ("var(--color-…)" or "white") as the theme's hex. */
const resolved = (colour: string) =>
  colour === 'white' ? '#ffffff' : themeColour(/^var\(--color-([a-z-]+)\)$/.exec(colour)![1]!);

test.each(HUES)('text on the %s fill reads at 4.5:1 at least', (hue) => {
  const { background, color } = themeTextFill[hue];
  const ratio = contrast(resolved(color), resolved(background));
  // White on the bright hue, for the record.
  const before = contrast('#ffffff', themeColour(hue));
  console.info(`text on ${hue}: ${before.toFixed(2)} → ${ratio.toFixed(2)}:1`);
  expect(ratio).toBeGreaterThanOrEqual(4.5);
});

test.each(
  HUES.flatMap((hue) => [
    [`${hue}-deep`, 'paper'],
    [`${hue}-deep`, 'paper-muted'],
  ]),
)('%s on %s reads at 4.5:1 at least', (text, background) => {
  expect(contrast(themeColour(text), themeColour(background))).toBeGreaterThanOrEqual(4.5);
});

test.each(['paper', 'paper-muted'])('ink on %s reads at 4.5:1 at least', (background) => {
  expect(contrast(themeColour('ink'), themeColour(background))).toBeGreaterThanOrEqual(4.5);
});
