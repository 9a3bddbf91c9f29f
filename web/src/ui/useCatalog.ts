// Loads a content catalog once when the screen opens; until it arrives, and
// when it cannot be read, the list is empty. Entries that are not objects are
// left out, so one malformed element never breaks the screen.
import { useEffect, useRef, useState } from 'react';
import { fetchJsonCatalog } from '../content/fetchJsonCatalog';
import { isPlainObject } from '../stores/fieldReaders';

export type EntryReader<T> = (source: Record<string, unknown>, index: number) => T;

export function readCatalog<T>(list: readonly unknown[], read: EntryReader<T>): T[] {
  return list.flatMap((entry, index) => (isPlainObject(entry) ? [read(entry, index)] : []));
}

export function useCatalog<T>(url: string, read: EntryReader<T>): T[] {
  const [entries, setEntries] = useState<T[]>([]);
  // One request per opening of the screen, even when the effect runs twice.
  const request = useRef<Promise<T[]> | null>(null);
  useEffect(() => {
    let current = true;
    request.current ??= fetchJsonCatalog(url).then((list) => readCatalog(list, read));
    void request.current.then((list) => {
      if (current) setEntries(list);
    });
    return () => {
      current = false;
    };
    // The url and reader are fixed for the screen's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return entries;
}
