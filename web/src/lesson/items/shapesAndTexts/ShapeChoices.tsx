import { ChoiceButton } from '../../kit/ChoiceButton';
import { ShapeFigure } from '../../kit/ShapeFigure';
import type { AnswerValue } from '../../types';

export interface ShapeChoicesProps {
  choices: readonly AnswerValue[];
  disabled: boolean;
  onPick: (id: AnswerValue) => void;
  /** The square buttons' side (8 rem for tap_shape, 6 rem for ghep_hinh). */
  sizeClass: string;
}

/** Square white buttons, each holding the drawing of one shape, 1.5 rem apart. */
export function ShapeChoices({ choices, disabled, onPick, sizeClass }: ShapeChoicesProps) {
  return (
    <div className="flex flex-wrap justify-center gap-6">
      {choices.map((id) => (
        <ChoiceButton
          key={id}
          value={id}
          disabled={disabled}
          onClick={() => onPick(id)}
          className={`${sizeClass} border-[3px] border-[var(--color-violet)]`}
        >
          <ShapeFigure id={String(id)} />
        </ChoiceButton>
      ))}
    </div>
  );
}
