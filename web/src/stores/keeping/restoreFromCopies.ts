// At a start, before any store reads storage: each record the page's own
// reader cannot read whole comes back from the newest copy of the store (the
// host takes one at every start) in which it reads whole, after its damaged
// text is kept aside. A record that reads whole now, is absent, or was
// written by a later release is never touched; a record no copy holds whole
// is left to its store, which keeps what it can read. A start with sound
// records asks the host nothing.
import type {
  LearnerStorageRecordCopies,
  LearnerStorageRecordCopy as RecordCopy,
} from '../../bridge/commandTypes';
import { arrayOf, finite, isPlainObject, objectOf, type Reader } from '../records/fieldReaders';
import { PROFILES_KEY } from '../records/registryRecord';
import { registryListingEveryChild } from './registryRebuild';
import { recordCondition } from '../records/recordConditions';
import { asideKeys, keepAside, UNREADABLE_INFIX } from './recordAside';
import { inStoringOrder } from './resaveRecords';
import { noteRestored } from './restoredRecords';
import { storageKeys, type StoreDeps } from './storeDeps';
import { storeText } from './storeText';

/** The most keys the host reads in one call; more damaged records than that are left to their stores. */
const MAX_KEYS_ASKED = 64;

/** Asks the host for the texts of `keys` in each copy of the store, newest first. */
export type AskCopies = (args: { keys: string[] }) => Promise<LearnerStorageRecordCopies>;

const readCopy: Reader<RecordCopy> = (value) => {
  if (!isPlainObject(value) || !isPlainObject(value.records)) return undefined;
  const takenAtMs = finite(value.taken_at_ms);
  if (takenAtMs === undefined) return undefined;
  const records = Object.entries(value.records).map(([key, text]) => [
    key,
    typeof text === 'string' ? text : null,
  ]);
  return { taken_at_ms: takenAtMs, records: Object.fromEntries(records) };
};

const readCopies = objectOf<LearnerStorageRecordCopies>(
  { checked: (v) => (v === true ? true : undefined), copies: arrayOf(readCopy) },
  { checked: false, copies: [] },
);

/** The records (not their copies aside) the page's readers cannot read whole, the registry last. */
export function damagedKeys(deps: Pick<StoreDeps, 'storage'>): string[] {
  const { storage } = deps;
  const damaged = storageKeys(storage)
    .filter((key) => !key.includes(UNREADABLE_INFIX))
    .filter((key) => recordCondition(key, storage.getItem(key)) === 'unreadable');
  return inStoringOrder(damaged);
}

/** The text of `key` in the newest of `copies` (newest first) in which it reads whole, with that copy's time. */
export function newestWholeCopy(
  key: string,
  copies: readonly RecordCopy[],
): { text: string; takenAtMs: number } | undefined {
  for (const copy of copies) {
    const text = copy.records[key] ?? null;
    if (text !== null && recordCondition(key, text) === 'sound') {
      return { text, takenAtMs: copy.taken_at_ms };
    }
  }
  return undefined;
}

/**
 * Puts back each damaged record a copy holds whole: its damaged text kept
 * aside first (if storage refuses that, the record stays as it is), then
 * when that copy was taken, then the copy's text. Answers the keys put back;
 * a host that rejects, or cannot read the copies, puts back none.
 */
export async function restoreFromCopies(
  deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>,
  askCopies: AskCopies,
): Promise<string[]> {
  const { storage, clock } = deps;
  const keys = damagedKeys(deps).slice(-MAX_KEYS_ASKED);
  if (keys.length === 0) return [];
  let answer: unknown;
  try {
    answer = await askCopies({ keys });
  } catch {
    return [];
  }
  const { checked, copies } = readCopies(answer) ?? { checked: false, copies: [] };
  if (!checked) return [];
  const restored: string[] = [];
  for (const key of keys) {
    const copy = newestWholeCopy(key, copies);
    const damaged = storage.getItem(key);
    if (copy === undefined || damaged === null) continue;
    if (!keepAside(deps, key, damaged, clock.now())) continue;
    // The copy of that text is the only one left aside: keepAside drops others of the same text.
    const aside = asideKeys(storage, key).find((name) => storage.getItem(name) === damaged);
    if (aside !== undefined) noteRestored(deps, aside, copy.takenAtMs);
    // A registry from before a child was added still lists them.
    const text = key === PROFILES_KEY ? registryListingEveryChild(copy.text, deps) : copy.text;
    if (storeText(deps, key, text)) restored.push(key);
  }
  return restored;
}
