import { formatNumber } from '../lib/digitGroups';
import { themeDeepColor } from '../styles/themeColors';
import type { ThemeColor } from './ColorButton';

export interface StatFigureProps {
  value: number;
  /** Shown as "value/total" when given. */
  total?: number;
  caption: string;
  color: ThemeColor;
}

/** A large figure in a theme colour (its deep shade) over its caption. */
export function StatFigure({ value, total, caption, color }: StatFigureProps) {
  return (
    <div className="flex flex-col items-center">
      <span className="text-3xl font-bold" style={{ color: themeDeepColor[color] }}>
        {total === undefined
          ? formatNumber(value)
          : `${formatNumber(value)}/${formatNumber(total)}`}
      </span>
      <span className="text-sm">{caption}</span>
    </div>
  );
}
