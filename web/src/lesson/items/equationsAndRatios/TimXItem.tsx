import { VIOLET_TEXT_BUTTON } from '../../kit/choiceButtonStyles';
import { formatValue } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { EquationTerm } from './EquationTerm';

/** a op b = c with one number hidden as x: find it. */
export function TimXItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  const hidden = textOf(item.unknown_slot);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <div
          className="flex items-center gap-3 text-3xl font-bold tabular-nums"
          data-testid="equation"
        >
          <EquationTerm value={item.a} isUnknown={hidden === 'a'} />
          <span>{textOf(item.op)}</span>
          <EquationTerm value={item.b} isUnknown={hidden === 'b'} />
          <span>=</span>
          <EquationTerm value={item.c} isUnknown={hidden === 'c'} />
        </div>
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={formatValue}
    />
  );
}
