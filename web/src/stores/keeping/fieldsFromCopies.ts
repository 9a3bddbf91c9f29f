// A record read whole that lacks fields this release writes keeps all it
// holds: only the fields it lacks are added, each from the newest copy of the
// store in which the record reads whole and holds that field; a field no
// copy holds is left for the store to read as its default. Progress never
// goes back to an older copy for a missing field, and as nothing stored is
// lost, nothing is kept aside or told.
import type { LearnerStorageRecordCopy as RecordCopy } from '../../bridge/commandTypes';
import { isPlainObject } from '../records/fieldReaders';
import { judgeRecord } from '../records/recordConditions';
import { parseJson, storedState } from '../records/readRecord';
import type { StoreDeps } from './storeDeps';
import { storeText } from './storeText';

/** A record read whole, and the fields this release writes that it lacks. */
export interface LackingFields {
  key: string;
  lacking: readonly string[];
}

/** Each of `lacking` that a copy (newest first) holds in a record of `key` it reads whole, with its value there. */
function fieldsFromCopies(
  { key, lacking }: LackingFields,
  copies: readonly RecordCopy[],
): Record<string, unknown> {
  const wholeStates = copies.flatMap((copy) => {
    const text = copy.records[key] ?? null;
    const state = judgeRecord(key, text)?.condition === 'sound' ? storedState(text) : undefined;
    return state === undefined ? [] : [state];
  });
  const filled: Record<string, unknown> = {};
  for (const field of lacking) {
    const state = wholeStates.find((s) => Object.hasOwn(s, field));
    if (state !== undefined) filled[field] = state[field];
  }
  return filled;
}

/** The stored record `text` with `fields` added to its state, everything else as it stands. */
function withFields(text: string, fields: Record<string, unknown>): string | undefined {
  const record = parseJson(text);
  if (!isPlainObject(record) || !isPlainObject(record.state)) return undefined;
  return JSON.stringify({ ...record, state: { ...record.state, ...fields } });
}

/**
 * Adds to each record of `records` the fields a copy holds for it. A text
 * storage refuses waits as a refused write, which the stores read meanwhile.
 */
export function fillFromCopies(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  records: readonly LackingFields[],
  copies: readonly RecordCopy[],
): void {
  for (const record of records) {
    const fields = fieldsFromCopies(record, copies);
    const text = deps.storage.getItem(record.key);
    if (text === null || Object.keys(fields).length === 0) continue;
    const filled = withFields(text, fields);
    if (filled !== undefined) storeText(deps, record.key, filled);
  }
}
