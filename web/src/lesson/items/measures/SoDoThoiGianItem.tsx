import { ExerciseRow } from '../../kit/ExerciseRow';
import { formatDuration, numberText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';

/** How each operation is written between the two durations. */
export const TIME_OP_SIGNS: Readonly<Record<string, string>> = {
  '+': '+',
  '-': '−',
  x: '×',
  ':': ':',
};

/** A calculation with durations, "2 giờ 45 phút − 1 giờ 30 phút = ?". */
export function SoDoThoiGianItem(props: ItemProps<'so_do_thoi_gian'>) {
  const { item } = props;
  const op = numberText(item.op);
  const b = op === 'x' || op === ':' ? numberText(item.b) : formatDuration(item.b);
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow testId="time-calculation">
          <span>{formatDuration(item.a)}</span>
          <span>{Object.hasOwn(TIME_OP_SIGNS, op) ? TIME_OP_SIGNS[op] : op}</span>
          <span>{b}</span>
          <span>=</span>
          <span>?</span>
        </ExerciseRow>
      }
      label={formatDuration}
      buttonClass="border-[3px] border-violet px-5 text-xl whitespace-nowrap tabular-nums"
    />
  );
}
