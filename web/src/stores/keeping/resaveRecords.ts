// Stores again what the page's stores last wrote and removes again what they
// removed, as long as the host has not confirmed its store file holds that.
// After a fault, a value the storage took in memory (no exception) may never
// reach the disk, and on a full disk the storage may even set a key back to
// its earlier text behind the page: what the storage answers is not what the
// page holds, so only the stores' own texts are stored. A key no store
// changed in this run is left alone: the storage read it from the disk at
// start, so the disk holds it, and writing it would only risk it. The
// storage skips a write of the value it holds and a removal of a key it does
// not hold, so each is made real through another text first. A record is
// never removed to be written again: a stop between the two would leave the
// disk without it.
import { PROFILES_KEY } from '../records/registryRecord';
import { dropOlderCopies, UNREADABLE_INFIX } from './recordAside';
import { RESTORED_RECORDS_KEY } from './restoredRecords';
import { SEEN_DAMAGE_KEY } from './seenDamage';
import type { StoreDeps } from './storeDeps';
import type { StorageWatch } from './storageWatch';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/**
 * Where a key comes in the re-store: the acknowledged findings first (a
 * copy stored before them could pass for acknowledged), then the copies
 * kept aside and the note of the records put back from copies, before the
 * records they tell of, and the registry of
 * profiles last, so that a stop between two writes never leaves it naming a
 * child whose records are not stored yet.
 */
function storingRank(key: string): number {
  if (key === SEEN_DAMAGE_KEY) return 0;
  if (key.includes(UNREADABLE_INFIX) || key === RESTORED_RECORDS_KEY) return 1;
  return key === PROFILES_KEY ? 3 : 2;
}

/** `keys` in the order they are stored again. */
export const inStoringOrder = (keys: Iterable<string>): string[] =>
  [...keys].sort((a, b) => storingRank(a) - storingRank(b));

/** The keys the stores wrote, or removed, that the host has not confirmed. */
export function unconfirmedKeys(watch: StorageWatch, removed: boolean): string[] {
  const { unconfirmed } = watch.getState();
  return inStoringOrder(
    Object.keys(unconfirmed).filter((key) => unconfirmed[key]?.removed === removed),
  );
}

/**
 * A text that differs from `text` and reads the same, written first when the
 * storage holds `text` already: a space after it. The stores' records are
 * JSON, where it is insignificant; a damaged record reads as unreadable with
 * it as without; an aside copy (`<key>:unreadable:<time>`) keeps its text
 * whole for whoever recovers it by hand. It stands only should the window
 * stop between the two writes.
 */
export const sameReading = (text: string): string => `${text} `;

/**
 * Stores again the text a store last wrote to each of `keys` (after
 * `sameReading(text)` where the storage answers that text already, since it
 * would skip an equal write); a key the stores removed since is left alone.
 * Stops at the first write the storage refuses, whose text waits for the next
 * try, and answers false.
 */
export function resaveRecords({ storage, watch }: Deps, keys: readonly string[]): boolean {
  for (const key of keys) {
    const change = watch.getState().unconfirmed[key];
    if (change === undefined || change.removed) continue;
    const { text } = change;
    try {
      if (storage.getItem(key) === text) storage.setItem(key, sameReading(text));
      storage.setItem(key, text);
    } catch {
      watch.getState().refusedWrite(key, text);
      return false;
    }
    watch.getState().settled(key);
    if (key.includes(UNREADABLE_INFIX)) dropOlderCopies({ storage, watch }, key);
  }
  return true;
}

/**
 * Removes each of `keys` again: a key the storage still answers is removed;
 * one it lacks is first set to the text noted with its removal, so that the
 * storage holds a key to remove. A stop between the two leaves the record as
 * it was before its removal; run after resaveRecords, so that the records
 * saying it is gone (the registry without a deleted child) are stored before
 * it is touched, and nothing reads it. A key a store wrote since is left
 * alone. Stops at the first text the storage refuses (that removal waits for
 * the next try), and answers false.
 */
export function removeAgain({ storage, watch }: Deps, keys: readonly string[]): boolean {
  for (const key of keys) {
    const change = watch.getState().unconfirmed[key];
    if (!change?.removed) continue;
    if (storage.getItem(key) === null) {
      try {
        storage.setItem(key, change.text);
      } catch {
        return false;
      }
    }
    storage.removeItem(key);
  }
  return true;
}
