import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { AnalogClock } from './AnalogClock';

/** A clock showing a whole hour; the child taps the hour. */
export function XemGioItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <AnalogClock hour={readNumber(item.gio) ?? Number.NaN} />
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        label={(hour) => `${hour} giờ`}
        buttonClass="min-w-16 border-[3px] border-[var(--color-sky)] px-5 text-2xl"
      />
    </ItemFrame>
  );
}
