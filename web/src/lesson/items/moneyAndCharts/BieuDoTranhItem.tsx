import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { BarChart } from './BarChart';
import { chartCategories, type ChartCategory } from './chartCategories';
import { ChartTable } from './ChartTable';
import { PictogramRow, pictogramIconSize } from './PictogramRow';
import { PieChart } from './PieChart';

function Chart({ display, categories }: { display: unknown; categories: ChartCategory[] }) {
  switch (display) {
    case 'table':
      return <ChartTable categories={categories} />;
    case 'bar_chart':
      return <BarChart categories={categories} />;
    case 'pie_chart':
      return <PieChart categories={categories} />;
    default: {
      const iconSize = pictogramIconSize(Math.max(0, ...categories.map((c) => c.iconCount)));
      return (
        <div
          className="flex flex-col gap-3 rounded-2xl bg-white p-4 shadow"
          data-testid="pictogram"
        >
          {categories.map((c, i) => (
            <PictogramRow key={i} category={c} iconSize={iconSize} />
          ))}
        </div>
      );
    }
  }
}

/** A small chart of 2 to 4 groups (pictures, a table, bars or a pie) and a question on it. */
export function BieuDoTranhItem(props: ItemProps<'bieu_do_tranh'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={<Chart display={item.display} categories={chartCategories(item.categories)} />}
      buttonClass="min-w-16 border-[3px] border-sky px-3 text-2xl whitespace-nowrap"
    />
  );
}
