// Stores records again as the page now holds them, and removes again the
// records it removed. After a fault, a value the storage took in memory (no
// exception) may never have reached the disk, and nothing would write it
// again; a text the storage refused waits for room. The storage skips a
// write of the value it holds and a removal of a key it does not hold, so
// each is made real through another text first. A record is never removed to
// be written again: a stop between the two would leave the disk without it.
import { PROFILES_KEY } from './profileRegistry';
import { storageKeys, type StoreDeps } from './storeDeps';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/**
 * `keys` in the order they are stored again: the registry of profiles last,
 * so that a stop between two writes never leaves it naming a child whose
 * records are not stored yet.
 */
export const inStoringOrder = (keys: Iterable<string>): string[] =>
  [...keys].sort((a, b) => Number(a === PROFILES_KEY) - Number(b === PROFILES_KEY));

/** Every key the page holds, and the keys whose texts were refused (some may be new). */
export function recordKeys({ storage, watch }: Deps): string[] {
  return inStoringOrder(
    new Set([...storageKeys(storage), ...Object.keys(watch.getState().refusedTexts)]),
  );
}

/**
 * A text that differs from `text` and reads the same, written first when the
 * storage holds `text` already: a space after it. The stores' records are
 * JSON, where it is insignificant; a damaged record reads as unreadable with
 * it as without; an aside copy (`<key>:unreadable:<time>`) keeps its text
 * whole for whoever recovers it by hand; a key no store owns (a tool's) is
 * read by code the page does not know, which a trailing space leaves
 * readable for JSON and for any reader that trims. It stands only should the
 * window stop between the two writes.
 */
export const sameReading = (text: string): string => `${text} `;

/**
 * Stores the latest text of each key again: a refused text where one waits,
 * else the text held now (after `sameReading(text)`, since the storage would
 * skip an equal write); a key with no text in hand is left alone. Stops at the
 * first write the storage refuses, whose text waits for the next try, and
 * answers false.
 */
export function resaveRecords({ storage, watch }: Deps, keys: readonly string[]): boolean {
  for (const key of keys) {
    const held = storage.getItem(key);
    const text = watch.getState().refusedTexts[key] ?? held;
    if (text === null) continue;
    try {
      if (text === held) storage.setItem(key, sameReading(text));
      storage.setItem(key, text);
    } catch {
      watch.getState().refusedWrite(key, text);
      return false;
    }
    watch.getState().settled(key);
  }
  return true;
}

/** The keys removed and not confirmed gone that the page does not hold again. */
export function removedKeys({ storage, watch }: Deps): string[] {
  return Object.keys(watch.getState().removedTexts).filter((key) => storage.getItem(key) === null);
}

/**
 * Removes each of `keys` again: sets the text it held when it was removed, so
 * that the storage holds a key to remove, then removes it. A stop between the
 * two leaves the record as it was before its removal; run after
 * resaveRecords, so that the records saying it is gone (the registry without
 * a deleted child) are stored before it is touched, and nothing reads it. A
 * key the page holds again is left alone. Stops at the first text the storage
 * refuses (that removal waits for the next try), and answers false.
 */
export function removeAgain({ storage, watch }: Deps, keys: readonly string[]): boolean {
  for (const key of keys) {
    const text = watch.getState().removedTexts[key];
    if (text === undefined || storage.getItem(key) !== null) continue;
    try {
      storage.setItem(key, text);
    } catch {
      return false;
    }
    storage.removeItem(key);
  }
  return true;
}
