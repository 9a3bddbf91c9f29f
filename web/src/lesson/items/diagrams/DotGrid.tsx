import { SvgIcon } from '../../kit/SvgIcon';
import { MAX_DRAWN_CELLS } from './diagramGeometry';

export interface DotGridProps {
  rows: number;
  cols: number;
  svgKey?: string | undefined;
}

const CELL = 28;

/** rows × cols dots, or icons; left out when it would not fit on a page. */
export function DotGrid({ rows, cols, svgKey }: DotGridProps) {
  const drawable =
    Number.isInteger(rows) &&
    Number.isInteger(cols) &&
    rows > 0 &&
    cols > 0 &&
    rows * cols <= MAX_DRAWN_CELLS;
  if (!drawable) return null;
  return (
    <div
      data-testid="dot-grid"
      className="grid gap-2.5 rounded-2xl border-[3px] border-mint bg-white p-4 shadow"
      style={{ gridTemplateColumns: `repeat(${cols}, ${CELL}px)` }}
    >
      {Array.from({ length: rows * cols }, (_, i) =>
        svgKey ? (
          <SvgIcon key={i} svgKey={svgKey} size={CELL} />
        ) : (
          <span key={i} className="h-7 w-7 rounded-full bg-mint" data-testid="dot" />
        ),
      )}
    </div>
  );
}
