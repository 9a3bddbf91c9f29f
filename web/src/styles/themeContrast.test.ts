// @vitest-environment node
// White text on the theme's deep shades reads at 4.5:1 at least (WCAG 2
// contrast of relative luminances), where the family reads it.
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

test.each([
  ['the save-fault banner', 'coral-deep'],
  ['the newer-release banner and the notices\u2019 "Đã hiểu"', 'violet-deep'],
  ['lesson titles on the map\u2019s first band', 'mint-deep'],
  ['lesson titles on the map\u2019s second band', 'sky-deep'],
])('%s: white on %s reads at 4.5:1 at least', (_, background) => {
  const ratio = contrast('#ffffff', themeColour(background));
  console.info(`white on ${background}: ${ratio.toFixed(2)}:1`);
  expect(ratio).toBeGreaterThanOrEqual(4.5);
});
