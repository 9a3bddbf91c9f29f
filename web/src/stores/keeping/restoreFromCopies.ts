// At a start, before any store reads storage: each record the page's own
// reader cannot read whole comes back from the newest copy of the store (the
// host takes one at every start) in which it reads whole, after its damaged
// text is kept aside (a registry cut mid-text keeps each profile it still
// holds whole); so does the registry, absent beside children's records, and
// where no copy holds it whole it is listed again from what of it reads and
// the children's records, those the copies' registries list first. A record
// read whole that lacks members this release writes, at any depth, keeps
// what it holds, and only those members come from the copies
// (fieldsFromCopies.ts). A record that reads whole now, is absent, or was
// written by a later release is never put back; a record no copy holds
// whole is left to its store, which keeps what it can read. A start with
// whole records asks the host nothing.
import type {
  LearnerStorageRecordCopies,
  LearnerStorageRecordCopy as RecordCopy,
} from '../../bridge/commandTypes';
import { arrayOf, finite, isPlainObject, objectOf, type Reader } from '../records/fieldReaders';
import {
  INVENTORY_KEY,
  parseRegistry,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../records/registryRecord';
import { registryListingEveryChild } from './registryRebuild';
import { registryToList } from './registryToList';
import { judgeRecord, profileOfRecord } from '../records/recordConditions';
import { keepAsideAs, newAsideName, UNREADABLE_INFIX } from './recordAside';
import { fillFromCopies, type LackingFields } from './fieldsFromCopies';
import { inStoringOrder } from './resaveRecords';
import { noteRestored } from './restoredRecords';
import { storageKeys, type StoreDeps } from './storeDeps';
import { storeText } from './storeText';

/** The most keys the host reads in one call; more records to mend than that are left to their stores. */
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

/** What a start finds to mend in the stored records (not their copies aside). */
export interface RecordsToMend {
  /**
   * The records to put back from a copy, should one hold them whole, the
   * registry last: those the page's reader cannot read whole, and the
   * registry, absent beside children's records (not while the single-child
   * records wait to be moved).
   */
  damaged: string[];
  /** The records read whole that lack fields this release writes. */
  lacking: LackingFields[];
}

export function recordsToMend(deps: Pick<StoreDeps, 'storage'>): RecordsToMend {
  const { storage } = deps;
  const keys = storageKeys(storage);
  const damaged: string[] = [];
  const lacking: LackingFields[] = [];
  for (const key of keys) {
    const judged = key.includes(UNREADABLE_INFIX)
      ? undefined
      : judgeRecord(key, storage.getItem(key));
    if (judged?.condition === 'unreadable') damaged.push(key);
    if (judged?.condition === 'sound' && judged.lacking.length > 0) {
      lacking.push({ key, lacking: judged.lacking });
    }
  }
  const registryMissing =
    storage.getItem(PROFILES_KEY) === null &&
    keys.some((key) => profileOfRecord(key) !== undefined) &&
    storage.getItem(PROGRESS_KEY) === null &&
    storage.getItem(INVENTORY_KEY) === null;
  if (registryMissing) damaged.push(PROFILES_KEY);
  return { damaged: inStoringOrder(damaged), lacking };
}

/** The text of `key` in the newest of `copies` (newest first) in which it reads whole, with that copy's time. */
function newestWholeCopy(
  key: string,
  copies: readonly RecordCopy[],
): { text: string; takenAtMs: number } | undefined {
  for (const copy of copies) {
    const text = copy.records[key] ?? null;
    if (text !== null && judgeRecord(key, text)?.condition === 'sound') {
      return { text, takenAtMs: copy.taken_at_ms };
    }
  }
  return undefined;
}

/** The copies of `keys` the host read; undefined when it rejects, or reads none. */
async function copiesOf(keys: string[], askCopies: AskCopies): Promise<RecordCopy[] | undefined> {
  let answer: unknown;
  try {
    answer = await askCopies({ keys });
  } catch {
    return undefined;
  }
  const { checked, copies } = readCopies(answer) ?? { checked: false, copies: [] };
  return checked ? copies : undefined;
}

/** The ids the copies' registries list (what of each reads), newest copy first. */
const familyInCopies = (copies: readonly RecordCopy[]): string[] => [
  ...new Set(
    copies
      .flatMap((copy) => parseRegistry(copy.records[PROFILES_KEY] ?? null).registry?.profiles ?? [])
      .map(({ id }) => id),
  ),
];

/** A text to store over a damaged record, and when the copy it comes from was taken. */
interface Mend {
  key: string;
  text: string;
  /** Undefined for a registry listed again from the records, no copy holding it whole. */
  takenAtMs?: number;
}

/**
 * What is stored over each damaged record: the newest copy's text in which
 * it reads whole. A registry no copy holds whole is listed again from what
 * of it reads and the children's records, the children the copies'
 * registries list first; one a copy holds, under what its cut text still
 * holds whole (registryToList.ts), lists every child whose records are
 * stored too (a copy from before a child was added lacks them).
 */
function mendsFromCopies(
  deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>,
  damaged: readonly string[],
  copies: readonly RecordCopy[],
): Mend[] {
  const family = familyInCopies(copies);
  return damaged.flatMap((key): Mend[] => {
    const copy = newestWholeCopy(key, copies);
    if (key !== PROFILES_KEY) return copy === undefined ? [] : [{ key, ...copy }];
    const found = registryToList(deps.storage.getItem(key), copy);
    const text = registryListingEveryChild(found.text, deps, family);
    return text === undefined ? [] : [{ key, text, takenAtMs: found.takenAtMs }];
  });
}

/**
 * Puts back each damaged record a copy holds whole: its damaged text kept
 * aside first (an absent registry's as an empty text), when that copy was
 * taken noted, then the copy's text stored. A text storage refuses waits, as
 * a refused write, to be stored once there is room (the copy aside before the
 * record, which is never written over before it): the stores read it from
 * there meanwhile. A damaged registry no copy holds whole is listed again
 * the same way, untold as put back. Answers the keys put back from a copy; a
 * host that rejects, or cannot read the copies, puts back none.
 */
export async function restoreFromCopies(
  deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>,
  askCopies: AskCopies,
): Promise<string[]> {
  const { storage, clock, watch } = deps;
  const { damaged, lacking } = recordsToMend(deps);
  const asked = inStoringOrder([...damaged, ...lacking.map(({ key }) => key)]).slice(
    -MAX_KEYS_ASKED,
  );
  if (asked.length === 0) return [];
  const copies = await copiesOf(asked, askCopies);
  if (copies === undefined) return [];
  fillFromCopies(
    deps,
    lacking.filter(({ key }) => asked.includes(key)),
    copies,
  );
  const mends = mendsFromCopies(
    deps,
    damaged.filter((key) => asked.includes(key)),
    copies,
  );
  const asideNames = mends.map(({ key }) => newAsideName(storage, key, clock.now()));
  const restored = mends.flatMap(({ takenAtMs }, i): [string, number][] =>
    takenAtMs === undefined ? [] : [[asideNames[i]!, takenAtMs]],
  );
  // Noted first, so that a stop never leaves a record put back untold: until
  // its text is stored, the record holds the one kept aside, which tells
  // that it waits.
  const noted = restored.length === 0 || noteRestored(deps, restored);
  return mends.flatMap(({ key, text, takenAtMs }, i) => {
    const kept = keepAsideAs(deps, asideNames[i]!, storage.getItem(key) ?? '');
    if (noted && kept) return storeText(deps, key, text) && takenAtMs !== undefined ? [key] : [];
    // Stored by the re-store once its copy aside and the note are.
    watch.getState().refusedWrite(key, text);
    return [];
  });
}
