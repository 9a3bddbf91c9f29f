import { ChoiceButton } from './ChoiceButton';
import { formatValue } from './formatNumber';
import type { AnswerValue } from '../types';

export interface ValueChoicesProps<T extends AnswerValue> {
  choices: readonly T[];
  disabled: boolean;
  onPick: (value: T) => void;
  /** Border, size and type classes of the renderer. */
  buttonClass: string;
}

/** A row of tappable values, numbers in the Vietnamese form. */
export function ValueChoices<T extends AnswerValue>({
  choices,
  disabled,
  onPick,
  buttonClass,
}: ValueChoicesProps<T>) {
  return (
    <div className="flex flex-wrap justify-center gap-3">
      {choices.map((value) => (
        <ChoiceButton
          key={value}
          disabled={disabled}
          onClick={() => onPick(value)}
          className={buttonClass}
        >
          {formatValue(value)}
        </ChoiceButton>
      ))}
    </div>
  );
}
