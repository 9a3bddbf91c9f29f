// The theme's colours (theme.css) for values a class cannot
// set: SVG fills and strokes, computed styles. Each is the theme's variable, so
// a drawing follows the theme.
export const themeColor = {
  mint: 'var(--color-mint)',
  sun: 'var(--color-sun)',
  violet: 'var(--color-violet)',
  coral: 'var(--color-coral)',
  sky: 'var(--color-sky)',
  ink: 'var(--color-ink)',
  paper: 'var(--color-paper)',
  paperMuted: 'var(--color-paper-muted)',
} as const;

export type ThemeColorName = keyof typeof themeColor;

/**
 * The hues' deep shades: the fill wherever white text sits on a hue, and the
 * colour of text in a hue, so that it reads at 4.5:1 (theme.css).
 */
export const themeDeepColor = {
  mint: 'var(--color-mint-deep)',
  sun: 'var(--color-sun-deep)',
  violet: 'var(--color-violet-deep)',
  coral: 'var(--color-coral-deep)',
  sky: 'var(--color-sky-deep)',
} as const;

export type ThemeHue = keyof typeof themeDeepColor;

/**
 * Each hue as a fill that carries text, with the text's colour, at 4.5:1:
 * white on the deep shade, but ink on the bright sun, whose deep shade reads
 * as brown on a large fill.
 */
export const themeTextFill: Record<ThemeHue, { background: string; color: string }> = {
  mint: { background: themeDeepColor.mint, color: 'white' },
  sun: { background: themeColor.sun, color: themeColor.ink },
  violet: { background: themeDeepColor.violet, color: 'white' },
  coral: { background: themeDeepColor.coral, color: 'white' },
  sky: { background: themeDeepColor.sky, color: 'white' },
};
