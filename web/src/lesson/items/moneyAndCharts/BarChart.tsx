import { formatNumber } from '../../kit/formatNumber';
import type { ChartCategory } from './chartCategories';
import { barHeights, chartColour } from './chartGeometry';

/**
 * One bar per category over a common axis, its count above it and its label
 * below. Nothing in a column shrinks: a column with a long label grows the
 * chart upwards instead of squashing its bar.
 */
export function BarChart({ categories }: { categories: readonly ChartCategory[] }) {
  const heights = barHeights(categories.map((c) => c.count));
  return (
    <div className="rounded-2xl bg-white p-4 shadow" data-testid="bar-chart">
      <div className="flex min-h-[220px] items-end gap-4">
        {categories.map((c, i) => (
          <div
            key={i}
            className="flex min-h-[204px] w-14 flex-col items-center justify-end gap-1 *:shrink-0"
          >
            <span className="font-bold tabular-nums">{formatNumber(c.count)}</span>
            <div
              data-testid="chart-bar"
              className="w-14 rounded-t-lg"
              style={{ height: heights[i], background: chartColour(i) }}
            />
            <span className="w-full border-t-[3px] border-ink pt-1 text-center text-xs font-semibold">
              {c.label}
            </span>
          </div>
        ))}
      </div>
    </div>
  );
}
