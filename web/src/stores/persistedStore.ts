// Every persisted store keeps its data fields as one record
// {"state": {...}, "version": 0} under one local-storage key. Reading never
// throws: a record that is missing or unreadable loads the defaults, and each
// field of the wrong type takes its default, so nothing of an earlier state
// (another child's, say) survives a reload. Fields this release does not
// read are no damage and are written again with the record. A record not read whole is kept
// aside and at once written over with what the store then holds (until its
// copy is stored, each write waits as a refused write); one a later release
// wrote is never written.
import { create, type StateCreator, type StoreApi, type UseBoundStore } from 'zustand';
import { persist, type PersistStorage, type StorageValue } from 'zustand/middleware';
import type { Readers, UnknownFields } from './records/fieldReaders';
import { dataFields, readRecord, RECORD_VERSION, recordText } from './records/readRecord';
import { createUnreadableKeeper } from './keeping/recordAside';
import type { StoreDeps } from './keeping/storeDeps';
import { isHeldNewer } from './keeping/storageWatch';
import { removeText, textToRead } from './keeping/storeText';

export interface PersistedStoreOptions<D extends object, A> {
  name: string;
  defaults: D;
  readers: Readers<D>;
  deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>;
  /** The storage key of the record; per-profile stores add the profile. */
  keyOf?: (name: string) => string;
  /** The records that turn read-only together with this one (default: its key alone). */
  scopeOf?: (key: string) => string;
  /**
   * What a stored record's fields read as where it does not give them: laid
   * over every field when it cannot be read whole, else over those it lacks.
   */
  storedDefaults?: Partial<D>;
  /** What the fields of an absent record read as, beside the defaults (none by default). */
  absentDefaults?: () => Partial<D>;
  actions: StateCreator<D & A, [], [], A>;
}

export type PersistedStore<D, A> = UseBoundStore<
  StoreApi<D & A> & { persist: { rehydrate: () => Promise<void> | void } }
>;

export function createPersistedStore<D extends object, A>(
  options: PersistedStoreOptions<D, A>,
): PersistedStore<D, A> {
  const { defaults, readers } = options;
  const { watch } = options.deps;
  const keyOf = options.keyOf ?? ((name: string) => name);
  const scopeOf = options.scopeOf ?? ((key: string) => key);
  const unreadable = createUnreadableKeeper(options.deps);
  const storedDefaults: Partial<D> = options.storedDefaults ?? {};
  /** By key, the stored fields this release does not read, written again with the record. */
  const unknownByKey = new Map<string, UnknownFields>();
  const recordStorage: PersistStorage<D> = {
    getItem: (name) => {
      const key = keyOf(name);
      // A text refused earlier in this run is what the store last held there.
      const text = textToRead(options.deps, key);
      const { data, condition, lacking, unknownFields } = readRecord(text, readers, defaults);
      if (condition === 'newer') watch.getState().holdNewer(scopeOf(key));
      unknownByKey.set(key, unknownFields);
      const notWhole = condition === 'unreadable' || condition === 'newer';
      const notGiven =
        condition === 'absent'
          ? (options.absentDefaults?.() ?? {})
          : notWhole
            ? storedDefaults
            : Object.fromEntries(
                lacking.flatMap(([k, ...within]) =>
                  within.length === 0 && typeof k === 'string' && k in storedDefaults
                    ? [[k, storedDefaults[k as keyof D]]]
                    : [],
                ),
              );
      const read = { state: { ...data, ...notGiven }, version: RECORD_VERSION };
      // The store's first write, made now (or waiting, a refused write, until
      // the damaged text is kept aside): the damage stays only in its copy.
      if (unreadable.read(key, text, condition)) recordStorage.setItem(name, read);
      return read;
    },
    setItem: (name, value: StorageValue<D>) => {
      const key = keyOf(name);
      if (isHeldNewer(watch, scopeOf(key))) return;
      unreadable.write(key, recordText(value.state, defaults, unknownByKey.get(key)));
    },
    removeItem: (name) => removeText(options.deps, keyOf(name)),
  };
  return create<D & A>()(
    persist(
      (set, get, api) => ({
        ...defaults,
        ...options.actions(set, get, api),
      }),
      {
        name: options.name,
        version: RECORD_VERSION,
        storage: recordStorage,
        partialize: (state) => dataFields(state as D, defaults) as unknown as D & A,
        merge: (persisted, current) => ({ ...current, ...(persisted as D) }),
      },
    ),
  ) as unknown as PersistedStore<D, A>;
}
