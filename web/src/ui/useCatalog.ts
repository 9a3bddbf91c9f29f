// Loads a content catalog once when the screen opens; until it arrives, and
// when it cannot be read, the list is empty. Entries that are not objects are
// left out, so one malformed element never breaks the screen.
import { useEffect, useState } from 'react';
import { fetchJsonCatalog } from '../content/fetchJsonCatalog';
import { isPlainObject } from '../stores/fieldReaders';

export type EntryReader<T> = (source: Record<string, unknown>, index: number) => T;

export function readCatalog<T>(list: readonly unknown[], read: EntryReader<T>): T[] {
  return list.flatMap((entry, index) => (isPlainObject(entry) ? [read(entry, index)] : []));
}

export function useCatalog<T>(url: string, read: EntryReader<T>): T[] {
  const [entries, setEntries] = useState<T[]>([]);
  useEffect(() => {
    let current = true;
    void fetchJsonCatalog(url).then((list) => {
      if (current) setEntries(readCatalog(list, read));
    });
    return () => {
      current = false;
    };
    // One request per opening of the screen: the url and reader are fixed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return entries;
}
