import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal, formatPercent } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** What percentage the first number is of the second. */
export function TiSoPhanTramItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <div className="flex items-center gap-4 text-3xl font-bold tabular-nums">
          <span>{formatDecimal(item.a)}</span>
          <span className="text-2xl opacity-50">và</span>
          <span>{formatDecimal(item.b)}</span>
        </div>
      }
      buttonClass={VALUE_BUTTON}
      label={formatPercent}
    />
  );
}
