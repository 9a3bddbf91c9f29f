import { useState } from 'react';
import type { AnswerValue } from '../types';
import { useChoiceItem, type ChoiceItem, type ChoiceMembers } from './useChoiceItem';
import { useTimer } from './useTimer';

/** How long a wrong value stays in the picture before it is cleared. */
export const WRONG_VALUE_SHOWN_MS = 500;

export interface PlacedChoice extends ChoiceItem {
  /** The value shown in the picture's gap, or null. */
  placed: AnswerValue | null;
  /** Puts a tapped value into the gap and judges it; a wrong one leaves after 500 ms. */
  place: (value: AnswerValue) => void;
}

/** The answer cycle of an item whose tapped choice goes into a gap of its picture. */
export function usePlacedChoice(
  item: ChoiceMembers,
  onSolved: (firstTry: boolean) => void,
): PlacedChoice {
  const choiceItem = useChoiceItem(item, onSolved);
  const [placed, setPlaced] = useState<AnswerValue | null>(null);
  const clear = useTimer();
  const place = (value: AnswerValue) => {
    // A newer answer replaces the pending clear, so it can never empty a right one.
    clear.cancel();
    if (!choiceItem.pick(value)) return;
    setPlaced(value);
    if (value !== item.answer) clear.start(WRONG_VALUE_SHOWN_MS, () => setPlaced(null));
  };
  return { ...choiceItem, placed, place };
}
