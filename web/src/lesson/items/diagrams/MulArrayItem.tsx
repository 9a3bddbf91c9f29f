import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { readNumber } from '../../kit/readNumber';
import { DotGrid } from './DotGrid';

/** Rows and columns of dots for a multiplication; the child taps the asked number. */
export function MulArrayItem(props: ItemProps<'mul_array'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <DotGrid
          rows={readNumber(item.rows) ?? 0}
          cols={readNumber(item.cols) ?? 0}
          svgKey={textOf(item.svg_key) || undefined}
        />
      }
      label={String}
      buttonClass="border-[3px] border-mint px-5 py-3 text-xl"
    />
  );
}
