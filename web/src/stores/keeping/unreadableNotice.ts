// Which records the family is told could not be read, derived from what is
// stored: the records found unreadable in this run, and every copy kept aside
// (or waiting to be) whose finding the family has not acknowledged
// (seenDamage.ts), each with the time of the copy of the store it came back
// from, if it did (restoredRecords.ts), or waits to, while the record still
// holds the text kept aside. A start closed before "Đã hiểu" so tells it
// again at the next, from its copy aside. A damaged record of a scope a later
// release wrote stays as it is, never kept aside: its text in place is
// acknowledged instead, and told again only once it changes.
import { createStore } from 'zustand/vanilla';
import { judgeRecord, profileOfRecord } from '../records/recordConditions';
import { cutRegistryOf, PROFILES_KEY, profileScope } from '../records/registryRecord';
import { heldAsideCopies, sameText } from './recordAside';
import { readRestoredRecords } from './restoredRecords';
import {
  inPlaceEntry,
  isSeen,
  joinSeen,
  namesOf,
  readSeenDamage,
  storeSeenDamage,
  type AsideCopy,
  type SeenDamage,
} from './seenDamage';
import { isHeldNewer } from './storageWatch';
import { browserStoreDeps, type StoreDeps } from './storeDeps';
import { textToRead } from './storeText';

/** What became of a record found damaged. */
export type FindingOutcome =
  /** Put back from the copy of the store taken at `fromMs`. */
  | { kind: 'restored'; fromMs: number }
  /** The copy taken at `fromMs` holds it whole, but storage refused it: put back at a start with room. */
  | { kind: 'waitsForRoom'; fromMs: number }
  /** No copy brought it back: what could be read is kept, the rest starts again. */
  | { kind: 'notRestored' }
  /** A children's list cut after its whole list: every child read back whole from it. */
  | { kind: 'readWhole' }
  /**
   * No copy brought it back, and a later release wrote a record of its scope:
   * its text stays as it is, and this release shows what it reads of it.
   */
  | { kind: 'keptAsItIs' }
  /** The note of what was done cannot be read. */
  | { kind: 'unknown' };

/** How a record was found: not there at all, or there but unreadable, none or some of it read. */
export type FoundDamage = 'missing' | 'nothingRead' | 'partlyRead';

/** A record to tell of, how it was found and what became of it. */
export interface RecordFinding {
  key: string;
  damage: FoundDamage;
  outcome: FindingOutcome;
}

/** How the record `key` was found, from its damaged text (empty or null: it was not there). */
function damageOf(key: string, text: string | null): FoundDamage {
  if (text === null || text === '') return 'missing';
  return judgeRecord(key, text)?.someRead === false ? 'nothingRead' : 'partlyRead';
}

/**
 * What became of the record `key` no copy brought back, from its damaged
 * text: a children's list cut after its whole list lost no child, whether
 * or not a copy supplied what followed it (registryToList.ts).
 */
const outcomeWithoutCopy = (key: string, text: string | null): FindingOutcome =>
  key === PROFILES_KEY && cutRegistryOf(text)?.listWhole === true
    ? { kind: 'readWhole' }
    : { kind: 'notRestored' };

/** The records held read-only with `key`: its profile's, else itself alone. */
function scopeOf(key: string): string {
  const profileId = profileOfRecord(key);
  return profileId === undefined ? key : profileScope(profileId);
}

export function createUnreadableNotice(deps: Pick<StoreDeps, 'storage' | 'watch'>) {
  const { storage, watch } = deps;
  // What the family acknowledged in this run, should storage have refused to keep it.
  const seenHere = createStore<{ seen: SeenDamage }>()(() => ({ seen: new Map() }));

  /**
   * The records found unreadable in this run whose damaged text stays in
   * place, held for a later release, each with the entry that acknowledges it.
   */
  const keptInPlace = (): [key: string, entry: string][] =>
    watch.getState().unreadableKeys.flatMap((key) => {
      const stored = textToRead(deps, key);
      const kept =
        stored !== null &&
        isHeldNewer(watch, scopeOf(key)) &&
        judgeRecord(key, stored)?.condition === 'unreadable';
      return kept ? [[key, inPlaceEntry(key, stored)]] : [];
    });

  /**
   * The records to tell of, each once, in the order of their keys, with what
   * became of each: its latest finding tells.
   */
  const findingsToTell = (): RecordFinding[] => {
    const seen = joinSeen(readSeenDamage(storage), seenHere.getState().seen);
    const note = readRestoredRecords(deps);
    const { unreadableKeys, unreadableSeen } = watch.getState();
    const outcomeOf = (copy: AsideCopy): FindingOutcome => {
      if (note === undefined || note.unknown.has(copy.name)) return { kind: 'unknown' };
      const fromMs = note.restored.get(copy.name);
      if (fromMs === undefined) return outcomeWithoutCopy(copy.key, copy.text);
      const stored = storage.getItem(copy.key) ?? '';
      return sameText(stored, copy.text)
        ? { kind: 'waitsForRoom', fromMs }
        : { kind: 'restored', fromMs };
    };
    const inPlace = new Map(keptInPlace());
    // Found in this run and not kept aside (its copy, once there, tells it):
    // the record still holds the damage, else only the registry, made again
    // from the children's records, was found and not there.
    const foundHere = (key: string): RecordFinding => {
      const stored = textToRead(deps, key);
      const damage =
        judgeRecord(key, stored)?.condition === 'unreadable'
          ? damageOf(key, stored)
          : key === PROFILES_KEY
            ? 'missing'
            : 'partlyRead';
      const outcome: FindingOutcome = inPlace.has(key)
        ? { kind: 'keptAsItIs' }
        : outcomeWithoutCopy(key, stored);
      return { key, damage, outcome };
    };
    const acknowledgedInPlace = (key: string) => {
      const entry = inPlace.get(key);
      return entry !== undefined && seen.get(key)?.has(entry) === true;
    };
    const latest = new Map<string, RecordFinding>(
      unreadableKeys
        .slice(unreadableSeen)
        .filter((key) => !acknowledgedInPlace(key))
        .map((key) => [key, foundHere(key)]),
    );
    for (const copy of heldAsideCopies(deps).filter((c) => !isSeen(seen, c))) {
      const { key, text } = copy;
      latest.set(key, { key, damage: damageOf(key, text), outcome: outcomeOf(copy) });
    }
    return [...latest.values()].sort((a, b) => (a.key < b.key ? -1 : 1));
  };

  /**
   * The parent tapped "Đã hiểu": every copy now kept aside is acknowledged by
   * its name, and every damaged text held in place by its entry. Entries of
   * copies no longer stored, of texts no longer in place, and digests, go.
   */
  const acknowledge = () => {
    const inPlace = new Map(keptInPlace().map(([key, entry]) => [key, [entry]]));
    const seen = joinSeen(namesOf(heldAsideCopies(deps)), inPlace);
    // A refused write is told again at a later start; nothing else depends on it.
    storeSeenDamage(deps, seen);
    seenHere.setState({ seen: joinSeen(seenHere.getState().seen, seen) });
    watch.getState().closeUnreadableNotice();
  };

  return { seenHere, findingsToTell, acknowledge };
}

export const unreadableNotice = createUnreadableNotice(browserStoreDeps);
