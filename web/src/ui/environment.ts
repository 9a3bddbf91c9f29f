import { createContext, useContext } from 'react';
import { systemClock, type Clock } from '../lib/clock';
import { systemRandom, type Random } from '../lib/random';

/** Randomness and the clock of the screens outside the lesson; tests provide their own. */
export interface Environment {
  random: Random;
  clock: Clock;
}

export const EnvironmentContext = createContext<Environment>({
  random: systemRandom,
  clock: systemClock,
});

export const useEnvironment = (): Environment => useContext(EnvironmentContext);
