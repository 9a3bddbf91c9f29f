// Which records the family is told could not be read, derived from what is
// stored: the records found unreadable in this run, and every copy kept aside
// whose damage the family has not seen (seenDamage.ts). A start closed before
// "Đã hiểu" so tells it again at the next, even once the record was written
// over and only its copy aside is left.
import { createStore } from 'zustand/vanilla';
import { UNREADABLE_INFIX } from './recordAside';
import {
  isSeen,
  joinSeen,
  readSeenDamage,
  seenOf,
  storeSeenDamage,
  type SeenDamage,
} from './seenDamage';
import { browserStoreDeps, storageKeys, type StoreDeps } from './storeDeps';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;
type KeyedText = readonly [key: string, text: string];

/** Each copy kept aside as [the key of its record, its text]. */
function asideCopies({ storage }: Deps): KeyedText[] {
  const copies: KeyedText[] = [];
  for (const aside of storageKeys(storage).sort()) {
    const at = aside.indexOf(UNREADABLE_INFIX);
    const text = at > 0 ? storage.getItem(aside) : null;
    if (text !== null) copies.push([aside.slice(0, at), text]);
  }
  return copies;
}

/** The records under `keys` as they stand. */
function inPlace({ storage }: Deps, keys: Iterable<string>): KeyedText[] {
  const texts: KeyedText[] = [];
  for (const key of keys) {
    const text = storage.getItem(key);
    if (text !== null) texts.push([key, text]);
  }
  return texts;
}

export function createUnreadableNotice(deps: Deps) {
  const { storage, watch } = deps;
  // What the family saw in this run, should storage have refused to keep it.
  const seenHere = createStore<{ seen: SeenDamage }>()(() => ({ seen: new Map() }));

  /** The keys of the records to tell of, each once, in the order of their keys. */
  const recordsToTell = (): string[] => {
    const seen = joinSeen(readSeenDamage(storage), seenHere.getState().seen);
    const { unreadableKeys, unreadableSeen } = watch.getState();
    const unseenAside = asideCopies(deps)
      .filter(([key, text]) => !isSeen(seen, key, text))
      .map(([key]) => key);
    return [...new Set([...unreadableKeys.slice(unreadableSeen), ...unseenAside])].sort();
  };

  /**
   * The parent tapped "Đã hiểu": every damaged text now stored (in place or
   * aside) counts as seen. Entries whose text is nowhere any more go.
   */
  const acknowledge = () => {
    const stored = readSeenDamage(storage);
    const damaged = [...asideCopies(deps), ...inPlace(deps, watch.getState().unreadableKeys)];
    const present = seenOf([...damaged, ...inPlace(deps, stored.keys())]);
    const stillThere = new Map(
      [...stored].map(([key, digests]) => [
        key,
        new Set([...digests].filter((d) => present.get(key)?.has(d))),
      ]),
    );
    const seen = joinSeen(
      new Map([...stillThere].filter(([, digests]) => digests.size > 0)),
      seenOf(damaged),
    );
    // A refused write is told again at a later start; nothing else depends on it.
    storeSeenDamage(deps, seen);
    seenHere.setState({ seen: joinSeen(seenHere.getState().seen, seen) });
    watch.getState().closeUnreadableNotice();
  };

  return { seenHere, recordsToTell, acknowledge };
}

export const unreadableNotice = createUnreadableNotice(browserStoreDeps);
