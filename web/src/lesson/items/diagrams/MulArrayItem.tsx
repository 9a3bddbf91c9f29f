import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { DotGrid } from './DotGrid';

/** Rows and columns of dots for a multiplication; the child taps the asked number. */
export function MulArrayItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <DotGrid
        rows={readNumber(item.rows) ?? 0}
        cols={readNumber(item.cols) ?? 0}
        svgKey={typeof item.svg_key === 'string' && item.svg_key !== '' ? item.svg_key : undefined}
      />
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        label={String}
        buttonClass="border-[3px] border-[var(--color-mint)] px-5 py-3 text-xl"
      />
    </ItemFrame>
  );
}
