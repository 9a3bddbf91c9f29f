import type { CSSProperties } from 'react';

/**
 * A long block below the fold is neither laid out nor painted until it comes
 * near the view; `estimate` (px) holds its place in the scroll height meanwhile.
 */
export const offscreenSkipped = (estimate: number): CSSProperties => ({
  contentVisibility: 'auto',
  containIntrinsicSize: `auto ${estimate}px`,
});
