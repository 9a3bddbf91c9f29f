// What the page's own readers make of a stored record, judged by its key
// without creating a store: the readers a start uses to tell a damaged
// record, and a copy that holds it whole. The single-child era's records
// are judged as a profile's, so a damaged one comes back before the move.
import { DEFAULT_EXPERIENCE, EXPERIENCE_KEY, EXPERIENCE_READERS } from './experienceRecord';
import {
  DEFAULT_GENERATION_SETTINGS,
  GENERATION_SETTINGS_KEY,
  GENERATION_SETTINGS_READERS,
} from './generationSettingsRecord';
import type { Readers } from './fieldReaders';
import { DEFAULT_INVENTORY, INVENTORY_READERS } from './inventoryRecord';
import { readRecord } from './readRecord';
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
import { DEFAULT_PROGRESS, PROGRESS_READERS } from './progressRules';
import type { RecordCondition } from './readRecord';

/** What a read makes of a record, and the fields this release writes that it lacks. */
export interface RecordJudgement {
  condition: RecordCondition;
  lacking: readonly string[];
}

type Judge = (text: string | null) => RecordJudgement;

const byReaders =
  <D extends object>(readers: Readers<D>, defaults: D): Judge =>
  (text) => {
    const { condition, lacking } = readRecord(text, readers, defaults);
    return { condition, lacking: lacking.map(String) };
  };

const PROGRESS = byReaders(PROGRESS_READERS, DEFAULT_PROGRESS);
const INVENTORY = byReaders(INVENTORY_READERS, DEFAULT_INVENTORY);

const INSTALLATION_RECORDS: Readonly<Record<string, Judge>> = {
  [PROFILES_KEY]: (text) => ({ condition: parseRegistry(text).condition, lacking: [] }),
  [PROGRESS_KEY]: PROGRESS,
  [INVENTORY_KEY]: INVENTORY,
  [PLAYER_SETTINGS_KEY]: byReaders(PLAYER_SETTINGS_READERS, DEFAULT_PLAYER_SETTINGS),
  [EXPERIENCE_KEY]: byReaders(EXPERIENCE_READERS, DEFAULT_EXPERIENCE),
  [GENERATION_SETTINGS_KEY]: byReaders(GENERATION_SETTINGS_READERS, DEFAULT_GENERATION_SETTINGS),
};

const PROFILE_RECORDS: Readonly<Record<string, Judge>> = {
  [PROGRESS_KEY]: PROGRESS,
  [INVENTORY_KEY]: INVENTORY,
};

/** The names of the records each profile's stores write under `profile:<id>:`. */
export const PROFILE_RECORD_NAMES: readonly string[] = Object.keys(PROFILE_RECORDS);

/** What the store of `key` makes of `text`; undefined for a key no store reads. */
export function judgeRecord(key: string, text: string | null): RecordJudgement | undefined {
  const profileRecord = profileKeyParts(key)?.name;
  const judge = Object.hasOwn(INSTALLATION_RECORDS, key)
    ? INSTALLATION_RECORDS[key]
    : profileRecord !== undefined && Object.hasOwn(PROFILE_RECORDS, profileRecord)
      ? PROFILE_RECORDS[profileRecord]
      : undefined;
  return judge?.(text);
}

/** The profile one of whose stores writes `key`; undefined for any other key (a copy aside, say). */
export function profileOfRecord(key: string): string | undefined {
  const parts = profileKeyParts(key);
  return parts !== null && PROFILE_RECORD_NAMES.includes(parts.name) ? parts.profileId : undefined;
}
