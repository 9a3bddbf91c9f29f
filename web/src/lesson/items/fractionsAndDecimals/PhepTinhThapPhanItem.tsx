import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** a op b = ? with two decimals. */
export function PhepTinhThapPhanItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <p className="text-3xl font-bold whitespace-nowrap tabular-nums">
          {`${formatDecimal(item.a)} ${textOf(item.op)} ${formatDecimal(item.b)} = ?`}
        </p>
      }
      buttonClass={VALUE_BUTTON}
      label={formatDecimal}
    />
  );
}
