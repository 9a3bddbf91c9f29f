import { formatNumber } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { MoneyGroupView } from './MoneyGroupView';

/** Banknotes in one group (how much?) or two (who has more?). */
export function TienVietNamItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  const hasGroupB = item.group_b !== undefined && item.group_b !== null;
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap items-start justify-center gap-8">
        <MoneyGroupView group={item.group_a} />
        {hasGroupB && <MoneyGroupView group={item.group_b} />}
      </div>
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        label={(value) => (typeof value === 'number' ? `${formatNumber(value)} đồng` : value)}
        buttonClass="border-[3px] border-[var(--color-mint)] px-5 text-xl"
      />
    </ItemFrame>
  );
}
