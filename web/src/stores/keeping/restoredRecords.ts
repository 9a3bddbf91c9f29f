// Which damaged records a start put back from a copy of the store, and when
// that copy was taken, by the name of the damaged text's copy aside (each
// finding has one, recordAside.ts): the notice tells it from there until the
// family taps "Đã hiểu", across starts. Noted before the copy's text is
// stored: until it is, the record still holds the text kept aside, which
// tells that it waits. A finding without an entry here was not put back;
// one that stood while this note could not be read is of no known outcome.
import { arrayOf, finite, recordOf, text } from '../records/fieldReaders';
import { storedState } from '../records/readRecord';
import { heldAsideCopies } from './recordAside';
import type { StoreDeps } from './storeDeps';
import { storeText, textToRead } from './storeText';

export const RESTORED_RECORDS_KEY = 'quillamo-restored-records';

export interface RestoredRecords {
  /** When the copy each record came back from was taken, by the name of its damaged text's copy aside. */
  restored: ReadonlyMap<string, number>;
  /** Names of copies aside that stood while the note could not be read. */
  unknown: ReadonlySet<string>;
}

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

const readTakenAt = recordOf(finite);
const readNames = arrayOf(text);

/**
 * What is stored (or waits to be, should storage have refused it); nothing
 * when there is no note, undefined when it cannot be read.
 */
export function readRestoredRecords(deps: Deps): RestoredRecords | undefined {
  const stored = textToRead(deps, RESTORED_RECORDS_KEY);
  if (stored === null) return { restored: new Map(), unknown: new Set() };
  const state = storedState(stored);
  const restored = readTakenAt(state?.restored);
  const unknown = readNames(state?.unknown ?? []);
  if (state === undefined || restored === undefined || unknown === undefined) return undefined;
  return { restored: new Map(Object.entries(restored)), unknown: new Set(unknown) };
}

/**
 * Notes that each record whose damaged text is to be kept aside under the
 * name in `entries` comes back from the copy taken at that time; entries of
 * copies aside no longer held go. A note that could not be read leaves every
 * copy aside held now of unknown outcome. False when storage refused it (it
 * waits to be stored again, and is read from there meanwhile).
 */
export function noteRestored(deps: Deps, entries: readonly [string, number][]): boolean {
  const held = new Set(heldAsideCopies(deps).map((copy) => copy.name));
  const before = readRestoredRecords(deps);
  const noted = new Set(entries.map(([name]) => name));
  const restored = Object.fromEntries([
    ...[...(before?.restored ?? [])].filter(([name]) => held.has(name) && !noted.has(name)),
    ...entries,
  ]);
  const unknown = [...(before?.unknown ?? held)].filter((n) => held.has(n) && !noted.has(n));
  const state = unknown.length > 0 ? { restored, unknown } : { restored };
  return storeText(deps, RESTORED_RECORDS_KEY, JSON.stringify({ state, version: 0 }));
}
