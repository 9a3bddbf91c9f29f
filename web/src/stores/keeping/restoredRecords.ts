// Which damaged records a start put back from a copy of the store, and when
// that copy was taken, by the name of the damaged text's copy aside (each
// finding has one, recordAside.ts): the notice tells it from there until the
// family taps "Đã hiểu", across starts. A finding without an entry here was
// not put back.
import { finite, isPlainObject, recordOf } from '../records/fieldReaders';
import { asideCopies } from './recordAside';
import type { StoreDeps } from './storeDeps';
import { storeText } from './storeText';

export const RESTORED_RECORDS_KEY = 'quillamo-restored-records';

/** When the copy each record came back from was taken, by the name of its damaged text's copy aside. */
export type RestoredRecords = ReadonlyMap<string, number>;

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

const readTakenAt = recordOf(finite);

/** What is stored (or waits to be, should storage have refused it); nothing when it is unreadable. */
export function readRestoredRecords({ storage, watch }: Deps): RestoredRecords {
  const text =
    watch.getState().refusedTexts[RESTORED_RECORDS_KEY] ?? storage.getItem(RESTORED_RECORDS_KEY);
  let record: unknown;
  try {
    record = JSON.parse(text ?? 'null');
  } catch {
    record = null;
  }
  const byName =
    isPlainObject(record) && isPlainObject(record.state) ? record.state.restored : null;
  return new Map(Object.entries(readTakenAt(byName) ?? {}));
}

/**
 * Notes that the record whose damaged text is kept aside as `asideName` came
 * back from the copy taken at `takenAtMs`; entries of copies aside no longer
 * stored go. A text storage refuses waits to be stored again, and is read
 * from there meanwhile: the record is put back all the same.
 */
export function noteRestored(deps: Deps, asideName: string, takenAtMs: number): void {
  const stored = new Set(asideCopies(deps.storage).map((copy) => copy.name));
  const restored = Object.fromEntries(
    [...readRestoredRecords(deps), [asideName, takenAtMs] as const].filter(([name]) =>
      stored.has(name),
    ),
  );
  const text = JSON.stringify({ state: { restored }, version: 0 });
  storeText(deps, RESTORED_RECORDS_KEY, text);
}
