import { createContext, useContext } from 'react';
import { systemClock, type Clock } from '../../lib/clock';
import { systemRandom, type Random } from '../../lib/random';

/** Randomness and the clock of the lesson player; tests provide their own. */
export interface LessonEnvironment {
  random: Random;
  clock: Clock;
}

export const LessonEnvironmentContext = createContext<LessonEnvironment>({
  random: systemRandom,
  clock: systemClock,
});

export function useLessonEnvironment(): LessonEnvironment {
  return useContext(LessonEnvironmentContext);
}
