import type { PlacedChoice } from '../../kit/usePlacedChoice';
import { ValueChoices } from '../../kit/ValueChoices';

const NUMBER_CHOICE_CLASS = 'min-w-16 border-[3px] border-sun px-3 text-2xl';

/** The numbers under a diagram; the tapped one goes into the diagram's gap. */
export function PlacedNumberChoices({ placing }: { placing: PlacedChoice }) {
  return (
    <ValueChoices
      choices={placing.choices}
      disabled={placing.cycle.solved}
      onPick={placing.place}
      buttonClass={NUMBER_CHOICE_CLASS}
    />
  );
}
