// What the stores tell the rest of the page about storage: each write that
// reached it (the save check follows them), writes it refused, removals not
// yet known to be on disk, whether saves may not have reached the disk since
// a fault, the records found unreadable
// (the family is told), and the scopes held read-only because a later release
// of the application wrote their records.
import { createStore, type StoreApi } from 'zustand/vanilla';

/** Why the records may not be on disk: the host's fault, or the page's storage refusing a write. */
export type UnsavedCause = 'disk_full' | 'read_only' | 'refused';

export interface StorageWatchState {
  /** Writes that reached storage so far. */
  writes: number;
  /** The texts storage refused (its quota is full), by key, until that key is written or removed. */
  refusedTexts: Readonly<Record<string, string>>;
  /**
   * The keys removed in this run whose absence from the disk the host has not
   * confirmed, each with the text it held then. A removal may not reach the
   * disk (a fault may be known only later), and the storage skips removing a
   * key it no longer holds: the text lets the removal be made again.
   */
  removedTexts: Readonly<Record<string, string>>;
  /**
   * Set from the moment a fault is known until the host confirms the records
   * are on disk: a write that did not throw may still be lost.
   */
  unsaved: UnsavedCause | null;
  /** Faults noted so far; a confirmation covers only those noted before it began. */
  faults: number;
  /** Keys of the records found unreadable in this run, in order. */
  unreadableKeys: readonly string[];
  /** How many of them the family has been told of and closed the notice for. */
  unreadableSeen: number;
  /** Scopes none of whose records is written again in this run. */
  newerScopes: readonly string[];
  /** A store's write of `key` was taken. */
  wrote(key: string): void;
  refusedWrite(key: string, text: string): void;
  /** `key` holds its latest text again (stored, or removed): no refused text of it waits. */
  settled(key: string): void;
  /** A store removed `key`, which held `text`. */
  removed(key: string, text: string): void;
  noteFault(cause: UnsavedCause): void;
  /**
   * The host holds every record as stored and lacks the removed keys `absent`:
   * ends the fault, and forgets those removals, unless a fault was noted
   * since `faults` was read.
   */
  confirmSaved(faults: number, absent?: readonly string[]): void;
  noteUnreadable(key: string): void;
  closeUnreadableNotice(): void;
  holdNewer(scope: string): void;
}

export type StorageWatch = StoreApi<StorageWatchState>;

const adding = (list: readonly string[], item: string) =>
  list.includes(item) ? list : [...list, item];

const without = (texts: Readonly<Record<string, string>>, ...keys: readonly string[]) => {
  if (!keys.some((key) => key in texts)) return texts;
  const rest = { ...texts };
  for (const key of keys) delete rest[key];
  return rest;
};

export const hasRefusedTexts = (state: StorageWatchState): boolean =>
  Object.keys(state.refusedTexts).length > 0;

export const createStorageWatch = (): StorageWatch =>
  createStore<StorageWatchState>()((set, get) => ({
    writes: 0,
    refusedTexts: {},
    removedTexts: {},
    unsaved: null,
    faults: 0,
    unreadableKeys: [],
    unreadableSeen: 0,
    newerScopes: [],
    wrote: (key) =>
      set((s) => ({
        writes: s.writes + 1,
        refusedTexts: without(s.refusedTexts, key),
        removedTexts: without(s.removedTexts, key),
      })),
    refusedWrite: (key, text) =>
      set((s) => ({
        refusedTexts: { ...s.refusedTexts, [key]: text },
        removedTexts: without(s.removedTexts, key),
        unsaved: 'refused',
        faults: s.faults + 1,
      })),
    settled: (key) => set((s) => ({ refusedTexts: without(s.refusedTexts, key) })),
    removed: (key, text) => set((s) => ({ removedTexts: { ...s.removedTexts, [key]: text } })),
    noteFault: (cause) => set((s) => ({ unsaved: cause, faults: s.faults + 1 })),
    confirmSaved: (faults, absent = []) =>
      set((s) =>
        s.faults === faults && !hasRefusedTexts(s)
          ? { unsaved: null, removedTexts: without(s.removedTexts, ...absent) }
          : s,
      ),
    noteUnreadable: (key) => set({ unreadableKeys: adding(get().unreadableKeys, key) }),
    closeUnreadableNotice: () => set({ unreadableSeen: get().unreadableKeys.length }),
    holdNewer: (scope) => set({ newerScopes: adding(get().newerScopes, scope) }),
  }));

export const isHeldNewer = (watch: StorageWatch, scope: string): boolean =>
  watch.getState().newerScopes.includes(scope);
