import { randomInt, shuffle, systemRandom, type Random } from '../../lib/random';
import type { MinigameQuestion } from './minigames';

const MAX_TRIES = 50;

/** `count` distinct non-negative integers near the answer, none equal to it, in the order found. */
export function nearDistractors(
  answer: number,
  count: number,
  random: Random = systemRandom,
): number[] {
  const spread = Math.max(3, Math.round(0.15 * answer));
  const found = new Set<number>();
  for (let tries = 0; found.size < count && tries < MAX_TRIES; tries += 1) {
    const d = randomInt(1, spread, random);
    const candidate = random() < 0.5 ? answer - d : answer + d;
    if (candidate !== answer && candidate >= 0) found.add(candidate);
  }
  for (let k = 1; found.size < count; k += 1) {
    if (k !== answer) found.add(k);
  }
  return [...found];
}

export function makeQuestion(
  text: string,
  answer: number,
  random: Random = systemRandom,
): MinigameQuestion {
  const distractors = nearDistractors(answer, 3, random);
  return { text, answer, choices: shuffle([answer, ...distractors], random) };
}
