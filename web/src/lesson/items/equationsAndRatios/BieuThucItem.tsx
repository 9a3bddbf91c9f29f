import { VIOLET_NUMBER_BUTTON } from '../../kit/choiceButtonStyles';
import { formatValue, groupLongNumbers } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** The value of a numeric expression. */
export function BieuThucItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <p className="text-3xl font-bold tabular-nums">{`${groupLongNumbers(textOf(item.expression))} = ?`}</p>
      }
      buttonClass={VIOLET_NUMBER_BUTTON}
      label={formatValue}
    />
  );
}
