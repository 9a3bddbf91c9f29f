// Every persisted store keeps its data fields as one record
// {"state": {...}, "version": 0} under one local-storage key. Reading never
// throws: a record that is missing, unreadable or of another version loads the
// defaults, and each field of the wrong type takes its default, so nothing of
// an earlier state (another child's, say) survives a reload.
import { create, type StateCreator, type StoreApi, type UseBoundStore } from 'zustand';
import { persist, type PersistStorage, type StorageValue } from 'zustand/middleware';
import { isPlainObject, readFields, type Readers } from './fieldReaders';

export const RECORD_VERSION = 0;

export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface PersistedStoreOptions<D extends object, A> {
  name: string;
  defaults: D;
  readers: Readers<D>;
  storage: KeyValueStorage;
  /** The storage key of the record; per-profile stores add the profile. */
  keyOf?: (name: string) => string;
  actions: StateCreator<D & A, [], [], A>;
}

function parseJson(textValue: string | null): unknown {
  if (textValue === null) return undefined;
  try {
    return JSON.parse(textValue);
  } catch {
    return undefined;
  }
}

/** The data fields of a stored record, or the defaults when it cannot be used. */
export function readRecord<D extends object>(
  textValue: string | null,
  readers: Readers<D>,
  defaults: D,
): D {
  const record = parseJson(textValue);
  if (!isPlainObject(record) || !isPlainObject(record.state)) return { ...defaults };
  if (typeof record.version === 'number' && record.version !== RECORD_VERSION) {
    return { ...defaults };
  }
  return readFields(record.state, readers, defaults);
}

const pick = <D extends object>(state: D, defaults: D): D =>
  Object.fromEntries(Object.keys(defaults).map((k) => [k, state[k as keyof D]])) as D;

export type PersistedStore<D, A> = UseBoundStore<
  StoreApi<D & A> & { persist: { rehydrate: () => Promise<void> | void } }
>;

export function createPersistedStore<D extends object, A>(
  options: PersistedStoreOptions<D, A>,
): PersistedStore<D, A> {
  const { defaults, readers, storage } = options;
  const keyOf = options.keyOf ?? ((name: string) => name);
  const recordStorage: PersistStorage<D> = {
    getItem: (name) => ({
      state: readRecord(storage.getItem(keyOf(name)), readers, defaults),
      version: RECORD_VERSION,
    }),
    setItem: (name, value: StorageValue<D>) =>
      storage.setItem(keyOf(name), JSON.stringify({ state: value.state, version: value.version })),
    removeItem: (name) => storage.removeItem(keyOf(name)),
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
        partialize: (state) => pick(state as D, defaults) as unknown as D & A,
        merge: (persisted, current) => ({ ...current, ...(persisted as D) }),
      },
    ),
  ) as unknown as PersistedStore<D, A>;
}
