// Which records the family is told could not be read, derived from what is
// stored: the records found unreadable in this run, and every copy kept aside
// whose finding the family has not acknowledged (seenDamage.ts), each with
// the time of the copy of the store it came back from, if it did
// (restoredRecords.ts). A start closed before "Đã hiểu" so tells it again at
// the next, from its copy aside.
import { createStore } from 'zustand/vanilla';
import { asideCopies } from './recordAside';
import { readRestoredRecords } from './restoredRecords';
import {
  isSeen,
  joinSeen,
  namesOf,
  readSeenDamage,
  storeSeenDamage,
  type SeenDamage,
} from './seenDamage';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

/** A record to tell of, and when the copy it came back from was taken (null where none brought it back). */
export interface RecordFinding {
  key: string;
  restoredFromMs: number | null;
}

export function createUnreadableNotice(deps: Pick<StoreDeps, 'storage' | 'watch'>) {
  const { storage, watch } = deps;
  // What the family acknowledged in this run, should storage have refused to keep it.
  const seenHere = createStore<{ seen: SeenDamage }>()(() => ({ seen: new Map() }));

  /**
   * The records to tell of, each once, in the order of their keys, with the
   * time of the copy each came back from (null where it did not): its latest
   * finding tells.
   */
  const findingsToTell = (): RecordFinding[] => {
    const seen = joinSeen(readSeenDamage(storage), seenHere.getState().seen);
    const restored = readRestoredRecords(deps);
    const { unreadableKeys, unreadableSeen } = watch.getState();
    const latest = new Map<string, number | null>(
      unreadableKeys.slice(unreadableSeen).map((key) => [key, null]),
    );
    for (const copy of asideCopies(storage).filter((c) => !isSeen(seen, c))) {
      latest.set(copy.key, restored.get(copy.name) ?? null);
    }
    return [...latest]
      .sort(([a], [b]) => (a < b ? -1 : 1))
      .map(([key, restoredFromMs]) => ({ key, restoredFromMs }));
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

  return { seenHere, findingsToTell, acknowledge };
}

export const unreadableNotice = createUnreadableNotice(browserStoreDeps);
