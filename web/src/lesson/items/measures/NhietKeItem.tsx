import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { Thermometer } from './Thermometer';

/** Read the temperature on a thermometer. */
export function NhietKeItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <Thermometer
        celsius={readNumber(item.celsius) ?? Number.NaN}
        minC={readNumber(item.min_c) ?? 0}
        maxC={readNumber(item.max_c) ?? 0}
      />
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        buttonClass="min-w-16 border-[3px] border-[var(--color-coral)] px-5 text-2xl"
      />
    </ItemFrame>
  );
}
