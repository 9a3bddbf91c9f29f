import type { AnswerValue } from '../types';
import { choicesWithAnswer } from './choices';
import { useAnswerCycle, type AnswerCycle } from './useAnswerCycle';
import { useShuffled } from './useShuffled';

export interface ChoiceItem {
  cycle: AnswerCycle;
  /** The options with the answer among them, shuffled once. */
  choices: AnswerValue[];
  /** Judges a tapped choice by strict equality with `answer`. */
  pick: (value: AnswerValue) => boolean;
}

/** The members a choice item is judged by. */
export interface ChoiceMembers {
  options?: readonly AnswerValue[];
  answer?: AnswerValue;
}

/** The answer cycle of an item whose child taps one of its options. */
export function useChoiceItem(
  item: ChoiceMembers,
  onSolved: (firstTry: boolean) => void,
): ChoiceItem {
  const cycle = useAnswerCycle(onSolved);
  const choices = useShuffled(() => choicesWithAnswer(item.options, item.answer));
  return { cycle, choices, pick: (value) => cycle.judge(value === item.answer) };
}
