// What the stores need from the outside world; tests pass their own.
import { systemClock, type Clock } from '../lib/clock';
import { systemRandom, type Random } from '../lib/random';
import type { KeyValueStorage } from './persistedStore';

export interface StoreDeps {
  storage: KeyValueStorage;
  clock: Clock;
  random: Random;
}

export const browserStoreDeps: StoreDeps = {
  storage: globalThis.localStorage,
  clock: systemClock,
  random: systemRandom,
};

/** A storage held in memory, for tests and for pages without local storage. */
export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & {
  readonly items: Map<string, string>;
} {
  const items = new Map(Object.entries(initial));
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}
