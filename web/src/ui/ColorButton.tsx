import { themeTextFill, type ThemeHue } from '../styles/themeColors';
import type { ReactNode } from 'react';

export type ThemeColor = ThemeHue;

export interface ColorButtonProps {
  color: ThemeColor;
  onClick: () => void;
  children: ReactNode;
  className?: string;
  /** Takes the focus as it appears. */
  autoFocus?: boolean;
}

/** A bold button filled with one of the theme's hues, its text at 4.5:1 on it. */
export function ColorButton({
  color,
  onClick,
  children,
  className = '',
  autoFocus = false,
}: ColorButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      autoFocus={autoFocus}
      className={`rounded-2xl px-6 font-bold shadow transition active:scale-95 ${className}`}
      style={themeTextFill[color]}
    >
      {children}
    </button>
  );
}
