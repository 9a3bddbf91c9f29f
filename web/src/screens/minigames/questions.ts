// The questions of the race and the maze. Every draw comes from `random`, in
// a fixed order, so a scripted source picks each branch. "de" and "vua" have
// rules of their own; any other difficulty takes those of "kho".
import { randomInt, shuffle, systemRandom, type Random } from '../../lib/random';
import { makeQuestion } from './distractors';
import type { MinigameQuestion } from './minigames';

type Rule = 'add' | 'subtract';

function addOrSubtract(rule: Rule, limit: number, random: Random): MinigameQuestion {
  const a = randomInt(0, limit, random);
  if (rule === 'add') {
    const b = randomInt(0, limit - a, random);
    return makeQuestion(`${a} + ${b} = ?`, a + b, random);
  }
  const b = randomInt(0, a, random);
  return makeQuestion(`${a} - ${b} = ?`, a - b, random);
}

function multiply(aFrom: number, aTo: number, bFrom: number, bTo: number, random: Random) {
  const a = randomInt(aFrom, aTo, random);
  const b = randomInt(bFrom, bTo, random);
  return makeQuestion(`${a} × ${b} = ?`, a * b, random);
}

export function arithmeticQuestion(
  difficulty: string,
  random: Random = systemRandom,
): MinigameQuestion {
  const u = random();
  if (difficulty === 'de') return addOrSubtract(u < 0.5 ? 'add' : 'subtract', 20, random);
  if (difficulty === 'vua') {
    if (u < 0.4) return addOrSubtract('add', 100, random);
    if (u < 0.8) return addOrSubtract('subtract', 100, random);
    return multiply(2, 5, 1, 10, random);
  }
  if (u < 0.3) return multiply(2, 9, 2, 9, random);
  if (u < 0.6) {
    const a = randomInt(2, 9, random);
    const b = randomInt(2, 9, random);
    return makeQuestion(`${a * b} ÷ ${a} = ?`, b, random);
  }
  return addOrSubtract(u < 0.8 ? 'add' : 'subtract', 1000, random);
}

/**
 * Five terms stepping by `steps` in turn, with a start drawn so that all of
 * them lie in [0, limit] whenever the steps allow it.
 */
function steppedRun(steps: readonly number[], limit: number, random: Random): number[] {
  const offsets = [0];
  for (let k = 0; k < 4; k += 1) offsets.push(offsets[k]! + steps[k % steps.length]!);
  const lo = Math.max(0, -Math.min(...offsets));
  const hi = Math.min(limit, limit - Math.max(...offsets));
  const start = randomInt(lo, Math.max(lo, hi), random);
  return offsets.map((p) => start + p);
}

const signed = (magnitude: number, random: Random) => (random() < 0.5 ? magnitude : -magnitude);
const doubling = (e: number) => [e, 2 * e, 4 * e, 8 * e, 16 * e];

const ALTERNATING: readonly (readonly number[])[] = [
  [2, -1],
  [3, -1],
  [1, -2],
  [4, -2],
];

function sequenceRun(difficulty: string, random: Random): number[] {
  if (difficulty === 'de') {
    const m = [1, 2, 5][Math.floor(random() * 3)]!;
    return steppedRun([signed(m, random)], 20, random);
  }
  if (difficulty === 'vua') {
    if (random() < 0.15) return doubling(randomInt(1, 6, random));
    const m = random() < 0.5 ? randomInt(3, 10, random) : randomInt(1, 2, random);
    return steppedRun([signed(m, random)], 100, random);
  }
  const u = random();
  if (u < 0.4) return steppedRun(ALTERNATING[randomInt(0, 3, random)]!, 1000, random);
  if (u < 0.7) return doubling(randomInt(1, 62, random));
  return doubling(randomInt(1, 62, random)).reverse();
}

/** Five terms of a run with one of the middle three hidden. */
export function sequenceQuestion(
  difficulty: string,
  random: Random = systemRandom,
): MinigameQuestion {
  const terms = sequenceRun(difficulty, random);
  const hidden = randomInt(1, 3, random);
  const text = terms.map((t, i) => (i === hidden ? '?' : String(t))).join(', ');
  return makeQuestion(text, terms[hidden]!, random);
}

/** Four distinct numbers; the question asks for the largest or the smallest. */
export function extremeQuestion(
  difficulty: string,
  random: Random = systemRandom,
): MinigameQuestion {
  const limit = difficulty === 'de' ? 20 : difficulty === 'vua' ? 100 : 1000;
  const numbers = new Set<number>();
  while (numbers.size < 4) numbers.add(randomInt(0, limit, random));
  const list = [...numbers];
  const largest = random() < 0.5;
  return {
    text: largest ? 'Số nào LỚN NHẤT?' : 'Số nào NHỎ NHẤT?',
    answer: largest ? Math.max(...list) : Math.min(...list),
    choices: shuffle(list, random),
  };
}

export function mazeQuestion(difficulty: string, random: Random = systemRandom): MinigameQuestion {
  const u = random();
  if (u < 1 / 3) return arithmeticQuestion(difficulty, random);
  if (u < 2 / 3) return sequenceQuestion(difficulty, random);
  return extremeQuestion(difficulty, random);
}
