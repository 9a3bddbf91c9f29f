import type { Random } from '../../lib/random';
import type { AnswerValue } from '../types';

/** A shuffled copy (Fisher–Yates); the input is left as it is. */
export function shuffle<T>(list: readonly T[], random: Random): T[] {
  const copy = [...list];
  for (let i = copy.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [copy[i], copy[j]] = [copy[j] as T, copy[i] as T];
  }
  return copy;
}

/** The nearest numbers within 0..max, the smaller one first at each distance. */
export function neighbourDistractors(answer: number, max: number, count = 2): number[] {
  const found: number[] = [];
  for (let d = 1; found.length < count && d <= max; d++) {
    if (answer - d >= 0) found.push(answer - d);
    if (found.length < count && answer + d <= max) found.push(answer + d);
  }
  return found;
}

/** The answer followed by its nearest neighbours within 0..max (none for a non-number). */
export function answerWithNeighbours(answer: AnswerValue | undefined, max: number): AnswerValue[] {
  if (answer === undefined) return [];
  return typeof answer === 'number' ? [answer, ...neighbourDistractors(answer, max)] : [answer];
}

/**
 * The choices of an item, each value once, always including the right answer,
 * so that an item whose options miss it can still be solved.
 */
export function choicesWithAnswer<T extends AnswerValue>(
  options: readonly T[] | undefined,
  answer: T | undefined,
): T[] {
  const unique = [...new Set(answerValues(options) as T[])];
  return !isAnswerValue(answer) || unique.includes(answer) ? unique : [...unique, answer];
}

export function isAnswerValue(value: unknown): value is AnswerValue {
  return typeof value === 'string' || typeof value === 'number';
}

/**
 * The texts and numbers of a list member; anything else (a missing member, a
 * text where a list belongs, nested values) gives no choices.
 */
export function answerValues(list: unknown): AnswerValue[] {
  return Array.isArray(list) ? list.filter(isAnswerValue) : [];
}
