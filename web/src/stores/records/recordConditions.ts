// What the page's own readers make of a stored record, judged by its key
// without creating a store: the readers a start uses to tell a damaged
// record, and a copy that holds it whole, and what a profile's store writes
// over a record it cannot read whole. The single-child era's records are
// judged as a profile's, so a damaged one comes back before the move.
import { DEFAULT_EXPERIENCE, EXPERIENCE_KEY, EXPERIENCE_READERS } from './experienceRecord';
import {
  DEFAULT_GENERATION_SETTINGS,
  GENERATION_SETTINGS_KEY,
  GENERATION_SETTINGS_READERS,
} from './generationSettingsRecord';
import type { FieldPath } from './fieldPaths';
import type { Readers } from './fieldReaders';
import { DEFAULT_INVENTORY, INVENTORY_READERS } from './inventoryRecord';
import { readRecord, recordText } from './readRecord';
import {
  DEFAULT_PLAYER_SETTINGS,
  PLAYER_SETTINGS_KEY,
  PLAYER_SETTINGS_READERS,
} from './playerSettingsRecord';
import {
  INVENTORY_KEY,
  parseRegistry,
  profileKeyParts,
  PROFILES_KEY,
  PROGRESS_KEY,
} from './registryRecord';
import { DEFAULT_PROGRESS, PROGRESS_READERS, STORED_PROGRESS_DEFAULTS } from './progressRules';
import type { RecordCondition } from './readRecord';

/** What a read makes of a record, and the members this release writes that it lacks. */
export interface RecordJudgement {
  condition: RecordCondition;
  /** At every depth, by their paths in the stored record's value. */
  lacking: readonly FieldPath[];
  /** Whether any field is read from it: a record read for none holds the defaults only. */
  someRead: boolean;
}

type Judge = (text: string | null) => RecordJudgement;

const byReaders =
  <D extends object>(readers: Readers<D>, defaults: D): Judge =>
  (text) => {
    const { data, condition, lacking } = readRecord(text, readers, defaults);
    const someRead = (Object.keys(defaults) as (keyof D)[]).some(
      (field) => !Object.is(data[field], defaults[field]),
    );
    return { condition, lacking: lacking.map((path) => ['state', ...path]), someRead };
  };

/**
 * What a store writes over a stored text it cannot read whole, as it loads:
 * what it read, laid over with what a stored record gives where it cannot
 * be read whole, and the fields it does not know.
 */
const writtenOver =
  <D extends object>(readers: Readers<D>, defaults: D, storedDefaults: Partial<D> = {}) =>
  (text: string): string => {
    const { data, unknownFields } = readRecord(text, readers, defaults);
    return recordText({ ...data, ...storedDefaults }, defaults, unknownFields);
  };

const PROGRESS = byReaders(PROGRESS_READERS, DEFAULT_PROGRESS);
const INVENTORY = byReaders(INVENTORY_READERS, DEFAULT_INVENTORY);

const INSTALLATION_RECORDS: Readonly<Record<string, Judge>> = {
  [PROFILES_KEY]: (text) => {
    const { condition, registry, lacking } = parseRegistry(text);
    return { condition, lacking, someRead: registry !== undefined };
  },
  [PROGRESS_KEY]: PROGRESS,
  [INVENTORY_KEY]: INVENTORY,
  [PLAYER_SETTINGS_KEY]: byReaders(PLAYER_SETTINGS_READERS, DEFAULT_PLAYER_SETTINGS),
  [EXPERIENCE_KEY]: byReaders(EXPERIENCE_READERS, DEFAULT_EXPERIENCE),
  [GENERATION_SETTINGS_KEY]: byReaders(GENERATION_SETTINGS_READERS, DEFAULT_GENERATION_SETTINGS),
};

const PROFILE_RECORDS: Readonly<
  Record<string, { judge: Judge; writeOver: (text: string) => string }>
> = {
  [PROGRESS_KEY]: {
    judge: PROGRESS,
    writeOver: writtenOver(PROGRESS_READERS, DEFAULT_PROGRESS, STORED_PROGRESS_DEFAULTS),
  },
  [INVENTORY_KEY]: {
    judge: INVENTORY,
    writeOver: writtenOver(INVENTORY_READERS, DEFAULT_INVENTORY),
  },
};

/** The name of a profile's record in `key` (`profile:<id>:<name>`) that a store reads; undefined for any other key. */
const profileRecordName = (key: string): string | undefined => {
  const name = profileKeyParts(key)?.name;
  return name !== undefined && Object.hasOwn(PROFILE_RECORDS, name) ? name : undefined;
};

/** The names of the records each profile's stores write under `profile:<id>:`. */
export const PROFILE_RECORD_NAMES: readonly string[] = Object.keys(PROFILE_RECORDS);

/** What the store of `key` makes of `text`; undefined for a key no store reads. */
export function judgeRecord(key: string, text: string | null): RecordJudgement | undefined {
  const profileRecord = profileRecordName(key);
  const judge = Object.hasOwn(INSTALLATION_RECORDS, key)
    ? INSTALLATION_RECORDS[key]
    : profileRecord !== undefined
      ? PROFILE_RECORDS[profileRecord]!.judge
      : undefined;
  return judge?.(text);
}

/**
 * What the store of a profile's record `key` writes over `text`, which it
 * cannot read whole, as it loads; undefined for any other key.
 */
export function profileRecordWrittenOver(key: string, text: string): string | undefined {
  const name = profileRecordName(key);
  return name === undefined ? undefined : PROFILE_RECORDS[name]!.writeOver(text);
}

/** The profile one of whose stores writes `key`; undefined for any other key (a copy aside, say). */
export function profileOfRecord(key: string): string | undefined {
  const parts = profileKeyParts(key);
  return parts !== null && PROFILE_RECORD_NAMES.includes(parts.name) ? parts.profileId : undefined;
}
