// Which records the family is told could not be read, derived from what is
// stored: the records found unreadable in this run, and every copy kept aside
// whose finding the family has not acknowledged (seenDamage.ts). A start
// closed before "Đã hiểu" so tells it again at the next, from its copy aside.
import { createStore } from 'zustand/vanilla';
import { asideCopies } from './recordAside';
import {
  isSeen,
  joinSeen,
  namesOf,
  readSeenDamage,
  storeSeenDamage,
  type SeenDamage,
} from './seenDamage';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

export function createUnreadableNotice(deps: Pick<StoreDeps, 'storage' | 'watch'>) {
  const { storage, watch } = deps;
  // What the family acknowledged in this run, should storage have refused to keep it.
  const seenHere = createStore<{ seen: SeenDamage }>()(() => ({ seen: new Map() }));

  /** The keys of the records to tell of, each once, in the order of their keys. */
  const recordsToTell = (): string[] => {
    const seen = joinSeen(readSeenDamage(storage), seenHere.getState().seen);
    const { unreadableKeys, unreadableSeen } = watch.getState();
    const unseenAside = asideCopies(storage)
      .filter((copy) => !isSeen(seen, copy))
      .map(({ key }) => key);
    return [...new Set([...unreadableKeys.slice(unreadableSeen), ...unseenAside])].sort();
  };

  /**
   * The parent tapped "Đã hiểu": every copy now kept aside is acknowledged by
   * its name. Entries of copies no longer stored, and digests, go.
   */
  const acknowledge = () => {
    const seen = namesOf(asideCopies(storage));
    // A refused write is told again at a later start; nothing else depends on it.
    storeSeenDamage(deps, seen);
    seenHere.setState({ seen: joinSeen(seenHere.getState().seen, seen) });
    watch.getState().closeUnreadableNotice();
  };

  return { seenHere, recordsToTell, acknowledge };
}

export const unreadableNotice = createUnreadableNotice(browserStoreDeps);
