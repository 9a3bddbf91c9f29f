// A record read whole that lacks members this release writes keeps all it
// holds, at every depth alike (a field of the record, a member of a lesson's
// entry or of a child's profile): only the members it lacks are added, each
// from the newest copy of the store in which the record reads whole and
// holds that member (the same entry, by its key or id); a member no copy
// holds is left for the store to read as its default. Progress never goes
// back to an older copy for a missing member, and as nothing stored is
// lost, nothing is kept aside or told.
import type { LearnerStorageRecordCopy as RecordCopy } from '../../bridge/commandTypes';
import { setValueAt, valueAt, type FieldPath } from '../records/fieldPaths';
import { judgeRecord } from '../records/recordConditions';
import { parseJson } from '../records/readRecord';
import type { StoreDeps } from './storeDeps';
import { storeText } from './storeText';

/** A record read whole, and the members this release writes that it lacks, by their paths in its value. */
export interface LackingFields {
  key: string;
  lacking: readonly FieldPath[];
}

/** Each of `lacking` that a copy (newest first) holds in a record of `key` it reads whole, with its value there. */
function fieldsFromCopies(
  { key, lacking }: LackingFields,
  copies: readonly RecordCopy[],
): [FieldPath, unknown][] {
  const wholeRecords = copies.flatMap((copy) => {
    const text = copy.records[key] ?? null;
    return text !== null && judgeRecord(key, text)?.condition === 'sound' ? [parseJson(text)] : [];
  });
  return lacking.flatMap((path): [FieldPath, unknown][] => {
    for (const record of wholeRecords) {
      const value = valueAt(record, path);
      if (value !== undefined) return [[path, value]];
    }
    return [];
  });
}

/** The stored record `text` with `fields` added, everything else as it stands. */
function withFields(text: string, fields: readonly [FieldPath, unknown][]): string | undefined {
  const record = parseJson(text);
  const added = fields.every(([path, value]) => setValueAt(record, path, value));
  return added ? JSON.stringify(record) : undefined;
}

/**
 * Adds to each record of `records` the members a copy holds for it. A text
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
    if (text === null || fields.length === 0) continue;
    const filled = withFields(text, fields);
    if (filled !== undefined) storeText(deps, record.key, filled);
  }
}
