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
