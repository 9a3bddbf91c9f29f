// Stores records again as the page now holds them. After a fault, a value the
// storage took in memory (no exception) may never have reached the disk, and
// nothing would write it again; a text the storage refused waits for room.
import { storageKeys, type StoreDeps } from './storeDeps';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/** Every key the page holds, and the keys whose texts were refused (some may be new). */
export function recordKeys({ storage, watch }: Deps): string[] {
  return [...new Set([...storageKeys(storage), ...Object.keys(watch.getState().refusedTexts)])];
}

/**
 * Stores the latest text of each key again: a refused text where one waits,
 * else the text held now. The storage skips a write of the value it already
 * holds, so an equal text is removed and set again in the same task; a key
 * with no text in hand is left alone. False when the storage refused one
 * (its text waits for the next try).
 */
export function resaveRecords({ storage, watch }: Deps, keys: readonly string[]): boolean {
  let allTaken = true;
  for (const key of keys) {
    const held = storage.getItem(key);
    const text = watch.getState().refusedTexts[key] ?? held;
    if (text === null) continue;
    try {
      if (text === held) storage.removeItem(key);
      storage.setItem(key, text);
      watch.getState().settled(key);
    } catch {
      watch.getState().refusedWrite(key, text);
      allTaken = false;
    }
  }
  return allTaken;
}
