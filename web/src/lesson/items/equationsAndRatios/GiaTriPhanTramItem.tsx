import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal, numberText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** A percentage of a number: "20% của 1.500". */
export function GiaTriPhanTramItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <p className="text-3xl font-bold tabular-nums">{`${numberText(item.percent)}% của ${formatDecimal(item.n)}`}</p>
      }
      buttonClass={VALUE_BUTTON}
      label={formatDecimal}
    />
  );
}
