// What the stores tell the rest of the page about storage: each write that
// reached it (the save check follows them), and the scopes held read-only
// because a later release of the application wrote their records.
import { createStore, type StoreApi } from 'zustand/vanilla';

export interface StorageWatchState {
  /** Writes that reached storage so far. */
  writes: number;
  /** Scopes none of whose records is written again in this run. */
  newerScopes: readonly string[];
  wrote(): void;
  holdNewer(scope: string): void;
}

export type StorageWatch = StoreApi<StorageWatchState>;

export const createStorageWatch = (): StorageWatch =>
  createStore<StorageWatchState>()((set, get) => ({
    writes: 0,
    newerScopes: [],
    wrote: () => set({ writes: get().writes + 1 }),
    holdNewer: (scope) => {
      if (!get().newerScopes.includes(scope)) set({ newerScopes: [...get().newerScopes, scope] });
    },
  }));

export const isHeldNewer = (watch: StorageWatch, scope: string): boolean =>
  watch.getState().newerScopes.includes(scope);
