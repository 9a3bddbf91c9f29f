import { themeTextFill, type ThemeHue } from '../styles/themeColors';
import type { ReactNode, Ref } from 'react';

export type ThemeColor = ThemeHue;

export interface ColorButtonProps {
  color: ThemeColor;
  onClick: () => void;
  children: ReactNode;
  className?: string;
  /** Out of sight and out of reach, its place kept. */
  hidden?: boolean;
  /** Takes the focus as it appears. */
  autoFocus?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

/** A bold button filled with one of the theme's hues, its text at 4.5:1 on it. */
export function ColorButton({
  color,
  onClick,
  children,
  className = '',
  hidden = false,
  autoFocus = false,
  ref,
}: ColorButtonProps) {
  return (
    <button
      ref={ref}
      type="button"
      onClick={onClick}
      autoFocus={autoFocus}
      className={`rounded-2xl px-6 font-bold shadow transition active:scale-95 ${className}`}
      style={hidden ? { ...themeTextFill[color], visibility: 'hidden' } : themeTextFill[color]}
    >
      {children}
    </button>
  );
}
