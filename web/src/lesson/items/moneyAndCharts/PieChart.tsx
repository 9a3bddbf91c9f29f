import { themeColor } from '../../../styles/themeColors';
import type { ChartCategory } from './chartCategories';
import { chartColour, piePercents, pieSlices } from './chartGeometry';

/** The categories as slices of a circle, with a legend of their shares in percent. */
export function PieChart({ categories }: { categories: readonly ChartCategory[] }) {
  const counts = categories.map((c) => c.count);
  const percents = piePercents(counts);
  return (
    <div
      className="flex flex-col items-center gap-3 rounded-2xl bg-white p-4 shadow"
      data-testid="pie-chart"
    >
      <svg width={200} height={200} viewBox="0 0 200 200">
        <circle
          cx={100}
          cy={100}
          r={90}
          fill="none"
          stroke={themeColor.paperMuted}
          strokeWidth={2}
        />
        {pieSlices(counts).map((slice, i) => {
          const paint = { fill: chartColour(i), stroke: 'white', strokeWidth: 2 };
          if (slice.kind === 'disc') return <circle key={i} cx={100} cy={100} r={90} {...paint} />;
          if (slice.kind === 'path') return <path key={i} d={slice.d} {...paint} />;
          return null;
        })}
      </svg>
      <div className="flex max-w-[20rem] flex-wrap justify-center gap-3">
        {categories.map((c, i) => (
          <span key={i} className="flex items-center gap-1" data-testid="pie-legend">
            <span className="h-3.5 w-3.5 rounded-full" style={{ background: chartColour(i) }} />
            {`${c.label} (${percents[i]}%)`}
          </span>
        ))}
      </div>
    </div>
  );
}
