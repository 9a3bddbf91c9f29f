import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** The ratio of two numbers, in lowest terms. */
export function TiSoItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <div className="flex items-center gap-3 text-3xl font-bold tabular-nums">
          <span>{formatDecimal(item.a)}</span>
          <span className="opacity-50">:</span>
          <span>{formatDecimal(item.b)}</span>
        </div>
      }
      buttonClass={VALUE_BUTTON}
      label={String}
    />
  );
}
