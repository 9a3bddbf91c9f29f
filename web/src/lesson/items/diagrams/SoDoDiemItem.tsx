import { formatIntegerText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { readNumber } from '../../kit/readNumber';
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
export function SoDoDiemItem(props: ItemProps<'so_do_diem'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <SegmentDiagram
          points={texts(item.points)}
          segmentLabels={texts(item.segment_labels)}
          segmentRatios={ratiosOf(item.segment_ratios)}
        />
      }
      label={(value) => formatIntegerText(String(value))}
      buttonClass="border-[3px] border-violet px-5 py-3 text-lg"
    />
  );
}
