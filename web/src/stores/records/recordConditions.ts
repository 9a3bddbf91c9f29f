// What the page's own readers make of a stored record, judged by its key
// without creating a store: the readers a start uses to tell a damaged
// record, and a copy that holds it whole.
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

type Judge = (text: string | null) => RecordCondition;

const byReaders =
  <D extends object>(readers: Readers<D>, defaults: D): Judge =>
  (text) =>
    readRecord(text, readers, defaults).condition;

const INSTALLATION_RECORDS: Readonly<Record<string, Judge>> = {
  [PROFILES_KEY]: (text) => parseRegistry(text).condition,
  [PLAYER_SETTINGS_KEY]: byReaders(PLAYER_SETTINGS_READERS, DEFAULT_PLAYER_SETTINGS),
  [EXPERIENCE_KEY]: byReaders(EXPERIENCE_READERS, DEFAULT_EXPERIENCE),
  [GENERATION_SETTINGS_KEY]: byReaders(GENERATION_SETTINGS_READERS, DEFAULT_GENERATION_SETTINGS),
};

const PROFILE_RECORDS: Readonly<Record<string, Judge>> = {
  [PROGRESS_KEY]: byReaders(PROGRESS_READERS, DEFAULT_PROGRESS),
  [INVENTORY_KEY]: byReaders(INVENTORY_READERS, DEFAULT_INVENTORY),
};

/** What the store of `key` makes of `text`; undefined for a key no store reads. */
export function recordCondition(key: string, text: string | null): RecordCondition | undefined {
  const profileRecord = profileKeyParts(key)?.name;
  const judge = Object.hasOwn(INSTALLATION_RECORDS, key)
    ? INSTALLATION_RECORDS[key]
    : profileRecord !== undefined && Object.hasOwn(PROFILE_RECORDS, profileRecord)
      ? PROFILE_RECORDS[profileRecord]
      : undefined;
  return judge?.(text);
}
