import { ExerciseRow } from '../../kit/ExerciseRow';
import { VIOLET_TEXT_BUTTON } from '../../kit/choiceButtonStyles';
import { formatValue } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { EquationTerm } from './EquationTerm';

/** a op b = c with one number hidden as x: find it. */
export function TimXItem(props: ItemProps<'tim_x'>) {
  const { item } = props;
  const hidden = textOf(item.unknown_slot);
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow testId="equation">
          <EquationTerm value={item.a} isUnknown={hidden === 'a'} />
          <span>{textOf(item.op)}</span>
          <EquationTerm value={item.b} isUnknown={hidden === 'b'} />
          <span>=</span>
          <EquationTerm value={item.c} isUnknown={hidden === 'c'} />
        </ExerciseRow>
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={formatValue}
    />
  );
}
