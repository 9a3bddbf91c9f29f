import type { ReactNode } from 'react';
import { ChoiceButton } from './ChoiceButton';
import { formatValue } from './formatNumber';
import type { AnswerValue } from '../types';

export interface ValueChoicesProps<T extends AnswerValue> {
  choices: readonly T[];
  disabled: boolean;
  onPick: (value: T) => void;
  /** Border, size and type classes of the renderer. */
  buttonClass: string;
  /** How a choice is shown; numbers in the Vietnamese form when not given. */
  label?: (value: T) => ReactNode;
  /** Spacing and width of the row. */
  rowClass?: string;
}

/** A row of tappable values, each carrying its value as the document writes it. */
export function ValueChoices<T extends AnswerValue>({
  choices,
  disabled,
  onPick,
  buttonClass,
  label = formatValue,
  rowClass = 'gap-3',
}: ValueChoicesProps<T>) {
  return (
    <div className={`flex flex-wrap justify-center ${rowClass}`}>
      {choices.map((value) => (
        <ChoiceButton
          key={`${typeof value}:${value}`}
          value={value}
          disabled={disabled}
          onClick={() => onPick(value)}
          className={buttonClass}
        >
          {label(value)}
        </ChoiceButton>
      ))}
    </div>
  );
}
