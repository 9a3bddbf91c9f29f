// Loads a content catalog once when the screen opens; until it arrives, and
// when it cannot be read, the list is empty. Entries that are not objects are
// left out, so one malformed element never breaks the screen.
import { fetchJsonCatalog } from '../content/fetchJsonCatalog';
import { useFetchedOnce } from '../content/useFetchedOnce';
import { isPlainObject } from '../stores/records/fieldReaders';

export type EntryReader<T> = (source: Record<string, unknown>, index: number) => T;

export function readCatalog<T>(list: readonly unknown[], read: EntryReader<T>): T[] {
  return list.flatMap((entry, index) => (isPlainObject(entry) ? [read(entry, index)] : []));
}

const NOTHING_YET: readonly never[] = [];

export function useCatalog<T>(url: string, read: EntryReader<T>): readonly T[] {
  // The url and reader are fixed for the screen's life.
  return (
    useFetchedOnce(() => fetchJsonCatalog(url).then((list) => readCatalog(list, read))) ??
    NOTHING_YET
  );
}
