// What the stores need from the outside world; tests pass their own.
import { systemClock, type Clock } from '../../lib/clock';
import { systemRandom, type Random } from '../../lib/random';
import { createStorageWatch, type StorageWatch } from './storageWatch';

/** The part of local storage the stores use, key enumeration included. */
export interface KeyValueStorage {
  readonly length: number;
  key(index: number): string | null;
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface StoreDeps {
  storage: KeyValueStorage;
  clock: Clock;
  random: Random;
  /** Shared by every store over this storage. */
  watch: StorageWatch;
}

export const browserStoreDeps: StoreDeps = {
  storage: globalThis.localStorage,
  clock: systemClock,
  random: systemRandom,
  watch: createStorageWatch(),
};

/** A storage held in memory, for tests and for pages without local storage. */
export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & {
  readonly items: Map<string, string>;
} {
  const items = new Map(Object.entries(initial));
  return {
    items,
    get length() {
      return items.size;
    },
    key: (index) => [...items.keys()][index] ?? null,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}

/** Every key of the storage, read before any is changed. */
export function storageKeys(storage: KeyValueStorage): string[] {
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key !== null) keys.push(key);
  }
  return keys;
}
