import { themeColor } from '../../../styles/themeColors';
import { answerValues } from '../../kit/choices';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { lengthBarWidths } from './lengthColours';
import { LengthBar } from './LengthBar';

/** Two coloured bars of one object; the child taps the longer or the shorter one. */
export function SoSanhDoDaiItem(props: ItemProps<'so_sanh_do_dai'>) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const [labelA, labelB] = answerValues(item.options);
  const [widthA, widthB] = lengthBarWidths(
    readNumber(item.group_a) ?? 0,
    readNumber(item.group_b) ?? 0,
  );
  const bar = (width: number, fallbackColor: string, label: typeof labelA) => (
    <LengthBar
      width={width}
      fallbackColor={fallbackColor}
      label={label}
      selected={false}
      disabled={cycle.solved}
      onClick={() => cycle.judge(label !== undefined && label === item.answer)}
    />
  );
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap justify-center gap-6">
        {bar(widthA, themeColor.coral, labelA)}
        {bar(widthB, themeColor.sky, labelB)}
      </div>
    </ItemFrame>
  );
}
