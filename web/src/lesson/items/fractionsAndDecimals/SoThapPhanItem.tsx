import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** Compare, round, read or write a decimal; decimals show with a comma, readings as written. */
export function SoThapPhanItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  const b = textOf(item.b);
  let exercise = null;
  if (item.mode !== 'compare') exercise = <span>{formatDecimal(item.a)}</span>;
  else if (b) {
    exercise = (
      <>
        <span>{formatDecimal(item.a)}</span>
        <span className="text-2xl opacity-50">và</span>
        <span>{formatDecimal(b)}</span>
      </>
    );
  }
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        exercise && (
          <div className="flex items-center gap-4 text-3xl font-bold tabular-nums">{exercise}</div>
        )
      }
      buttonClass={VALUE_BUTTON}
      label={formatDecimal}
    />
  );
}
