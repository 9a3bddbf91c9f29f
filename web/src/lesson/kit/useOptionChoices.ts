import type { AnswerValue, LessonItem } from '../types';
import { choicesWithAnswer } from './choices';
import { useAnswerCycle, type AnswerCycle } from './useAnswerCycle';
import { useShuffled } from './useShuffled';

export interface OptionChoices {
  cycle: AnswerCycle;
  /** The item's options, the answer among them, in the order drawn when first shown. */
  choices: AnswerValue[];
  /** Judges a tapped option: right only when it is the answer itself, same kind and value. */
  pick: (value: AnswerValue) => void;
}

/** The answer cycle of an item whose options are tapped. */
export function useOptionChoices(
  item: LessonItem,
  onSolved: (firstTryCorrect: boolean) => void,
): OptionChoices {
  const cycle = useAnswerCycle(onSolved);
  const choices = useShuffled(() => choicesWithAnswer(item.options, item.answer));
  return { cycle, choices, pick: (value) => cycle.judge(value === item.answer) };
}
