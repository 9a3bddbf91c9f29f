// What the stores tell the rest of the page about storage: each write that
// reached it (the save check follows them), the records found unreadable (the
// family is told), and the scopes held read-only because a later release of
// the application wrote their records.
import { createStore, type StoreApi } from 'zustand/vanilla';

export interface StorageWatchState {
  /** Writes that reached storage so far. */
  writes: number;
  /** Keys of the records found unreadable in this run, in order. */
  unreadableKeys: readonly string[];
  /** How many of them the family has been told of and closed the notice for. */
  unreadableSeen: number;
  /** Scopes none of whose records is written again in this run. */
  newerScopes: readonly string[];
  wrote(): void;
  noteUnreadable(key: string): void;
  closeUnreadableNotice(): void;
  holdNewer(scope: string): void;
}

export type StorageWatch = StoreApi<StorageWatchState>;

const adding = (list: readonly string[], item: string) =>
  list.includes(item) ? list : [...list, item];

export const createStorageWatch = (): StorageWatch =>
  createStore<StorageWatchState>()((set, get) => ({
    writes: 0,
    unreadableKeys: [],
    unreadableSeen: 0,
    newerScopes: [],
    wrote: () => set({ writes: get().writes + 1 }),
    noteUnreadable: (key) => set({ unreadableKeys: adding(get().unreadableKeys, key) }),
    closeUnreadableNotice: () => set({ unreadableSeen: get().unreadableKeys.length }),
    holdNewer: (scope) => set({ newerScopes: adding(get().newerScopes, scope) }),
  }));

export const isHeldNewer = (watch: StorageWatch, scope: string): boolean =>
  watch.getState().newerScopes.includes(scope);
