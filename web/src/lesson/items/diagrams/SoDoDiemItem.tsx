import { formatIntegerText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { SegmentDiagram } from './SegmentDiagram';

const texts = (list: unknown): string[] =>
  Array.isArray(list) ? list.map((x) => (typeof x === 'string' ? x : String(x ?? ''))) : [];

/** The ratios of the gaps when every one is a number; otherwise none. */
function ratiosOf(list: unknown): number[] | null {
  if (!Array.isArray(list)) return null;
  const numbers = list.map(readNumber);
  return numbers.every((n) => n !== null) ? (numbers as number[]) : null;
}

/** Points on a line with the lengths between them; the child taps the asked length. */
export function SoDoDiemItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <SegmentDiagram
        points={texts(item.points)}
        segmentLabels={texts(item.segment_labels)}
        segmentRatios={ratiosOf(item.segment_ratios)}
      />
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        label={(value) => formatIntegerText(String(value))}
        buttonClass="border-[3px] border-[var(--color-violet)] px-5 py-3 text-lg"
      />
    </ItemFrame>
  );
}
