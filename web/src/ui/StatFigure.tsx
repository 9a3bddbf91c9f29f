import { themeColor } from '../styles/themeColors';
import type { ThemeColor } from './ColorButton';

export interface StatFigureProps {
  value: string;
  caption: string;
  color: ThemeColor;
}

/** A large figure in a theme colour over its caption. */
export function StatFigure({ value, caption, color }: StatFigureProps) {
  return (
    <div className="flex flex-col items-center">
      <span className="text-3xl font-bold" style={{ color: themeColor[color] }}>
        {value}
      </span>
      <span className="text-sm">{caption}</span>
    </div>
  );
}
