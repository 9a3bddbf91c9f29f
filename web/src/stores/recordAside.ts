// A stored record the page cannot read whole is someone's progress in a form
// this release does not know (damaged, or written by another release). Each
// time a start finds one, its text is kept under "<key>:unreadable:<time>",
// a name of its own (the finding the family is told of and acknowledges),
// and only then is the record written over, so a damage found again at a
// later start is a new finding.
import {
  digestsAsNames,
  holdsDigests,
  readSeenDamage,
  storeSeenDamage,
  type AsideCopy,
} from './seenDamage';
import { storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';
import { removeText, storeText } from './storeText';

/** What a read made of a stored record. */
export type RecordCondition = 'absent' | 'sound' | 'unreadable' | 'newer';

export const UNREADABLE_INFIX = ':unreadable:';
export const MAX_ASIDE_COPIES = 3;

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/** The aside copies of a record, oldest first (by the UTC time in their keys). */
export function asideKeys(storage: KeyValueStorage, key: string): string[] {
  return storageKeys(storage)
    .filter((k) => k.startsWith(key + UNREADABLE_INFIX))
    .sort();
}

/** Every copy kept aside, in the order of their names. */
export function asideCopies(storage: KeyValueStorage): AsideCopy[] {
  const copies: AsideCopy[] = [];
  for (const name of storageKeys(storage).sort()) {
    const at = name.indexOf(UNREADABLE_INFIX);
    const text = at > 0 ? storage.getItem(name) : null;
    if (text !== null) copies.push({ key: name.slice(0, at), name, text });
  }
  return copies;
}

/**
 * Turns the earlier release's digests in the acknowledged findings into the
 * names of the copies they match, so that none stands for a copy made later;
 * false when storage refused it.
 */
function digestsToNames(deps: Deps): boolean {
  const seen = readSeenDamage(deps.storage);
  if (!holdsDigests(seen)) return true;
  return storeSeenDamage(deps, digestsAsNames(seen, asideCopies(deps.storage)));
}

// A stopped re-store may leave a space after a copy's text.
const sameText = (a: string, b: string) => a.replace(/ $/, '') === b.replace(/ $/, '');

/**
 * Keeps `text` aside for `key` under a new name; a copy of the same text goes
 * (the text stays, under the new name), and the oldest of the others when
 * there would be more than three. False when storage refused the copy.
 */
export function keepAside(deps: Deps, key: string, text: string, nowMs: number): boolean {
  const { storage } = deps;
  if (!digestsToNames(deps)) return false;
  const kept = asideKeys(storage, key);
  const same = kept.filter((k) => sameText(storage.getItem(k) ?? '', text));
  const others = kept.filter((k) => !same.includes(k));
  for (const old of [
    ...same,
    ...others.slice(0, Math.max(0, others.length - MAX_ASIDE_COPIES + 1)),
  ]) {
    removeText(deps, old);
  }
  const stamp = key + UNREADABLE_INFIX + new Date(nowMs).toISOString();
  let aside = stamp;
  for (let n = 2; storage.getItem(aside) !== null; n += 1) aside = `${stamp}-${n}`;
  return storeText(deps, aside, text);
}

/**
 * Takes what each read made of a record: an unreadable one is noted for the
 * family and kept aside at once, and must not be written over until it is.
 */
export function createUnreadableKeeper(deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>) {
  const { clock, watch } = deps;
  let pending: { key: string; text: string } | undefined;
  /** False while the record's text could not be kept aside: it must not be written over. */
  const beforeWrite = (key: string): boolean => {
    if (pending?.key !== key) return true;
    if (!keepAside(deps, key, pending.text, clock.now())) return false;
    pending = undefined;
    return true;
  };
  return {
    /** True when the record was unreadable and is now kept aside: it is to be written over at once. */
    read(key: string, text: string | null, condition: RecordCondition): boolean {
      pending = condition === 'unreadable' && text !== null ? { key, text } : undefined;
      if (!pending) return false;
      watch.getState().noteUnreadable(key);
      return beforeWrite(key);
    },
    beforeWrite,
  };
}
