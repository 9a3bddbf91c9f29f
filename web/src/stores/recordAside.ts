// A stored record the page cannot read whole is someone's progress in a form
// this release does not know (damaged, or written by another release). Its
// text is kept under "<key>:unreadable:<time>" before anything is written over
// it, so it can still be recovered by hand.
import { storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';
import { isSeen, readSeenDamage } from './seenDamage';
import { removeText, storeText } from './storeText';

/** What a read made of a stored record. */
export type RecordCondition = 'absent' | 'sound' | 'unreadable' | 'newer';

export const UNREADABLE_INFIX = ':unreadable:';
export const MAX_ASIDE_COPIES = 3;

/** The aside copies of a record, oldest first (by the UTC time in their keys). */
export function asideKeys(storage: KeyValueStorage, key: string): string[] {
  return storageKeys(storage)
    .filter((k) => k.startsWith(key + UNREADABLE_INFIX))
    .sort();
}

/**
 * Keeps `text` aside for `key` unless an equal copy is kept already; the
 * oldest copies go first when there would be more than three. False when
 * storage refused the copy.
 */
export function keepAside(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  key: string,
  text: string,
  nowMs: number,
): boolean {
  const { storage } = deps;
  const kept = asideKeys(storage, key);
  if (kept.some((k) => storage.getItem(k) === text)) return true;
  for (const old of kept.slice(0, Math.max(0, kept.length - MAX_ASIDE_COPIES + 1))) {
    removeText(deps, old);
  }
  const stamp = key + UNREADABLE_INFIX + new Date(nowMs).toISOString();
  let aside = stamp;
  for (let n = 2; storage.getItem(aside) !== null; n += 1) aside = `${stamp}-${n}`;
  return storeText(deps, aside, text);
}

/**
 * Remembers the unreadable record of the last read, to be kept aside before
 * the first write over it, and for the family to be told unless they have
 * seen this very damage already (at an earlier start that wrote nothing over it).
 */
export function createUnreadableKeeper(deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>) {
  const { clock, watch } = deps;
  let pending: { key: string; text: string } | undefined;
  return {
    read(key: string, text: string | null, condition: RecordCondition) {
      pending = condition === 'unreadable' && text !== null ? { key, text } : undefined;
      if (pending && !isSeen(readSeenDamage(deps.storage), key, pending.text)) {
        watch.getState().noteUnreadable(key);
      }
    },
    /** False while the record's text could not be kept aside: it must not be written over. */
    beforeWrite(key: string): boolean {
      if (pending?.key !== key) return true;
      if (!keepAside(deps, key, pending.text, clock.now())) return false;
      pending = undefined;
      return true;
    },
  };
}
