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
