import { themeDeepColor } from '../styles/themeColors';
import type { ReactNode } from 'react';

export type ThemeColor = 'mint' | 'sun' | 'violet' | 'coral' | 'sky';

export interface ColorButtonProps {
  color: ThemeColor;
  onClick: () => void;
  children: ReactNode;
  className?: string;
}

/** A bold white-on-colour button in one of the theme colours, its deep shade. */
export function ColorButton({ color, onClick, children, className = '' }: ColorButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      className={`rounded-2xl px-6 font-bold text-white shadow transition active:scale-95 ${className}`}
      style={{ background: themeDeepColor[color] }}
    >
      {children}
    </button>
  );
}
