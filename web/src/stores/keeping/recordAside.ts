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
import type { RecordCondition } from '../records/readRecord';
import { storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';
import { removeText, storeText } from './storeText';

export const UNREADABLE_INFIX = ':unreadable:';
export const MAX_ASIDE_COPIES = 3;

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/** The aside copies of a record, oldest first (by the UTC time in their keys). */
export function asideKeys(storage: KeyValueStorage, key: string): string[] {
  return storageKeys(storage)
    .filter((k) => k.startsWith(key + UNREADABLE_INFIX))
    .sort();
}

/**
 * Every copy kept aside, and every one of `waiting` (the refused writes, by
 * key) that waits to be (its text waiting then), in the order of their names.
 */
export function asideCopies(
  storage: KeyValueStorage,
  waiting: Readonly<Record<string, string>> = {},
): AsideCopy[] {
  const names = new Set([...storageKeys(storage), ...Object.keys(waiting)]);
  return [...names].sort().flatMap((name) => {
    const at = name.indexOf(UNREADABLE_INFIX);
    const text = at > 0 ? (waiting[name] ?? storage.getItem(name)) : null;
    return text === null ? [] : [{ key: name.slice(0, at), name, text }];
  });
}

/** The copies kept aside, and those that wait as refused writes to be. */
export const heldAsideCopies = ({ storage, watch }: Deps): AsideCopy[] =>
  asideCopies(storage, watch.getState().refusedTexts);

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
export const sameText = (a: string, b: string) => a.replace(/ $/, '') === b.replace(/ $/, '');

/** A name no copy of `key` holds yet, from the time `nowMs`. */
export function newAsideName(storage: KeyValueStorage, key: string, nowMs: number): string {
  const stamp = key + UNREADABLE_INFIX + new Date(nowMs).toISOString();
  let name = stamp;
  for (let n = 2; storage.getItem(name) !== null; n += 1) name = `${stamp}-${n}`;
  return name;
}

/**
 * Once the copy `name` is stored, the other copies of its record that it
 * makes needless go: one of the same text, and the oldest of the others
 * when there would be more than three.
 */
export function dropOlderCopies(deps: Deps, name: string): void {
  const { storage } = deps;
  const text = storage.getItem(name);
  if (text === null) return;
  const others = asideKeys(storage, name.slice(0, name.indexOf(UNREADABLE_INFIX))).filter(
    (k) => k !== name,
  );
  const same = others.filter((k) => sameText(storage.getItem(k) ?? '', text));
  const rest = others.filter((k) => !same.includes(k));
  for (const old of [...same, ...rest.slice(0, Math.max(0, rest.length - MAX_ASIDE_COPIES + 1))]) {
    removeText(deps, old);
  }
}

/**
 * Stores `text` as the copy `name` of `key`, and only then drops the copies
 * it makes needless, so that a refused write or a stop loses none. A copy
 * that cannot be stored yet waits as a refused write, for the re-store to
 * store it before the record. False when it is not stored.
 */
export function keepAsideAs(deps: Deps, name: string, text: string): boolean {
  if (!digestsToNames(deps)) {
    deps.watch.getState().refusedWrite(name, text);
    return false;
  }
  if (!storeText(deps, name, text)) return false;
  dropOlderCopies(deps, name);
  return true;
}

/**
 * Takes what each read made of a record: an unreadable one is noted for the
 * family and kept aside before anything is written over it. Its copy keeps
 * the name it was given when first tried, however often it is tried again.
 */
export function createUnreadableKeeper(deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>) {
  const { storage, clock, watch } = deps;
  /** By record key: the unreadable text found there and the name its copy waits to be stored under. */
  const pending = new Map<string, { text: string; name: string }>();

  /**
   * Whether the record's text found unreadable is kept aside (by this keeper,
   * or by the re-store), and every copy aside of it that waits as a refused
   * write (a restore's) is stored.
   */
  const keptAside = (key: string): boolean => {
    const waiting = Object.entries(watch.getState().refusedTexts).filter(([name]) =>
      name.startsWith(key + UNREADABLE_INFIX),
    );
    if (!waiting.every(([name, text]) => keepAsideAs(deps, name, text))) return false;
    const copy = pending.get(key);
    if (copy === undefined) return true;
    const stored =
      !(copy.name in watch.getState().refusedTexts) && storage.getItem(copy.name) !== null;
    if (!stored && !keepAsideAs(deps, copy.name, copy.text)) return false;
    pending.delete(key);
    return true;
  };

  return {
    /** True when the record was unreadable: it is to be written over at once, once kept aside. */
    read(key: string, text: string | null, condition: RecordCondition): boolean {
      if (condition !== 'unreadable' || text === null) return false;
      watch.getState().noteUnreadable(key);
      if (pending.get(key)?.text !== text) {
        pending.set(key, { text, name: newAsideName(storage, key, clock.now()) });
      }
      return true;
    },
    /**
     * Stores `text` as the record `key` (with `now` false, or while the text
     * found there is not kept aside, it waits as a refused write for the
     * re-store); false when it is not stored.
     */
    write(key: string, text: string, now = true): boolean {
      if (keptAside(key) && now) return storeText(deps, key, text);
      watch.getState().refusedWrite(key, text);
      return false;
    },
  };
}
