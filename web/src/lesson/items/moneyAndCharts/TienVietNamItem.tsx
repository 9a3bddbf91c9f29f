import { formatNumber } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { MoneyGroupView } from './MoneyGroupView';

/** Banknotes in one group (how much?) or two (who has more?). */
export function TienVietNamItem(props: ItemProps<'tien_viet_nam'>) {
  const { item } = props;
  const hasGroupB = item.group_b !== undefined && item.group_b !== null;
  return (
    <OptionScreen
      {...props}
      exercise={
        <div className="flex flex-wrap items-start justify-center gap-8">
          <MoneyGroupView group={item.group_a} />
          {hasGroupB && <MoneyGroupView group={item.group_b} />}
        </div>
      }
      label={(value) => (typeof value === 'number' ? `${formatNumber(value)} đồng` : value)}
      buttonClass="border-[3px] border-mint px-5 text-xl"
    />
  );
}
