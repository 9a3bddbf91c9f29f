import { formatNumber } from '../../kit/formatNumber';
import type { ChartCategory } from './chartCategories';

/** The categories and their counts as a two-column table. */
export function ChartTable({ categories }: { categories: readonly ChartCategory[] }) {
  return (
    <table
      className="overflow-hidden rounded-2xl border-collapse bg-white shadow"
      data-testid="chart-table"
    >
      <thead>
        <tr className="bg-sky-deep text-left text-white">
          <th className="px-5 py-2 font-semibold">Tên nhóm</th>
          <th className="px-5 py-2 font-semibold">Số lượng</th>
        </tr>
      </thead>
      <tbody>
        {categories.map((c, i) => (
          <tr key={i} className="border-t border-sky">
            <td className="px-5 py-2 font-semibold">{c.label}</td>
            <td className="px-5 py-2 tabular-nums">{formatNumber(c.count)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
