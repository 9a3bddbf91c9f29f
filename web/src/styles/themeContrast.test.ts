// @vitest-environment node
// Every pair of the theme's colours that the family reads as text on a fill
// meets 4.5:1 (WCAG 2 contrast of relative luminances): white on each hue's
// deep shade, the deep shade as text on the paper colours, and ink.
import { readFileSync } from 'node:fs';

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

const HUES = ['mint', 'sun', 'violet', 'coral', 'sky'];

test.each(
  HUES.flatMap((hue) => [
    ['#ffffff', `${hue}-deep`],
    [`${hue}-deep`, 'paper'],
    [`${hue}-deep`, 'paper-muted'],
  ]),
)('%s on %s reads at 4.5:1 at least', (text, background) => {
  const colour = (name: string) => (name.startsWith('#') ? name : themeColour(name));
  const ratio = contrast(colour(text), colour(background));
  // The bright hue in the same place, for the record.
  const bright = (name: string) => colour(name.replace(/-deep$/, ''));
  const before = contrast(bright(text), bright(background));
  console.info(`${text} on ${background}: ${before.toFixed(2)} → ${ratio.toFixed(2)}:1`);
  expect(ratio).toBeGreaterThanOrEqual(4.5);
});

test.each(['paper', 'paper-muted'])('ink on %s reads at 4.5:1 at least', (background) => {
  expect(contrast(themeColour('ink'), themeColour(background))).toBeGreaterThanOrEqual(4.5);
});
