// What the stores tell the rest of the page about storage: each write that
// reached it (the save check follows them), writes it refused, what the
// stores wrote and removed that the host has not confirmed on disk, whether
// saves may not have reached the disk since a fault, the records found
// unreadable (the family is told), and the scopes held read-only because a
// later release of the application wrote their records.
import { createStore, type StoreApi } from 'zustand/vanilla';

/** Why the records may not be on disk: the host's fault, or the page's storage refusing a write. */
export type UnsavedCause = 'disk_full' | 'read_only' | 'refused';

/**
 * What a store last did with a key: wrote `text` (stored or refused), or
 * removed the key, which held `text` then (or was last written with it).
 * `change` orders it among the stores' changes.
 */
export interface PageChange {
  readonly text: string;
  readonly removed: boolean;
  readonly change: number;
}

export interface StorageWatchState {
  /** Writes that reached storage so far. */
  writes: number;
  /** The texts storage refused (its quota is full), by key, until that key is written or removed. */
  refusedTexts: Readonly<Record<string, string>>;
  /**
   * By key, what the stores last did with it in this run, until the host
   * confirms its store file holds that text (or lacks that key). The storage
   * may answer otherwise: on a full disk the web view takes a write, then
   * sets the key back to its earlier text behind the page, and a removal may
   * not reach the disk. A removal keeps a text because the storage skips
   * removing a key it no longer holds: the text lets it be made again.
   */
  unconfirmed: Readonly<Record<string, PageChange>>;
  /** Changes the stores made so far (writes, refused writes, removals). */
  changes: number;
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
  /** A store's write of `text` to `key` was taken. */
  wrote(key: string, text: string): void;
  refusedWrite(key: string, text: string): void;
  /** `key` holds its latest text again (stored, or removed): no refused text of it waits. */
  settled(key: string): void;
  /** A store removed `key`, which held `text`. */
  removed(key: string, text: string): void;
  noteFault(cause: UnsavedCause): void;
  /**
   * The host's store file held every change made up to `changes` (when it
   * was asked): forgets those, and ends the fault if no change made since
   * waits, no refused text waits, and no fault was noted since `faults` was
   * read (then nothing changes).
   */
  confirmSaved(faults: number, changes: number): void;
  noteUnreadable(key: string): void;
  closeUnreadableNotice(): void;
  /** The records `gone` says are gone (a deleted child's) are no longer told of. */
  forgetUnreadable(gone: (key: string) => boolean): void;
  holdNewer(scope: string): void;
}

export type StorageWatch = StoreApi<StorageWatchState>;

const adding = (list: readonly string[], item: string) =>
  list.includes(item) ? list : [...list, item];

const without = (texts: Readonly<Record<string, string>>, key: string) => {
  if (!(key in texts)) return texts;
  const rest = { ...texts };
  delete rest[key];
  return rest;
};

export const hasRefusedTexts = (state: StorageWatchState): boolean =>
  Object.keys(state.refusedTexts).length > 0;

/** The state after a store's change of `key`. */
const changed = (s: StorageWatchState, key: string, text: string, removed: boolean) => ({
  changes: s.changes + 1,
  unconfirmed: { ...s.unconfirmed, [key]: { text, removed, change: s.changes + 1 } },
});

/** The changes made after `changes`. */
const madeAfter = (unconfirmed: StorageWatchState['unconfirmed'], changes: number) =>
  Object.fromEntries(Object.entries(unconfirmed).filter(([, c]) => c.change > changes));

export const createStorageWatch = (): StorageWatch =>
  createStore<StorageWatchState>()((set, get) => ({
    writes: 0,
    refusedTexts: {},
    unconfirmed: {},
    changes: 0,
    unsaved: null,
    faults: 0,
    unreadableKeys: [],
    unreadableSeen: 0,
    newerScopes: [],
    wrote: (key, text) =>
      set((s) => ({
        ...changed(s, key, text, false),
        writes: s.writes + 1,
        refusedTexts: without(s.refusedTexts, key),
      })),
    refusedWrite: (key, text) =>
      set((s) => ({
        ...changed(s, key, text, false),
        refusedTexts: { ...s.refusedTexts, [key]: text },
        unsaved: 'refused',
        faults: s.faults + 1,
      })),
    settled: (key) => set((s) => ({ refusedTexts: without(s.refusedTexts, key) })),
    removed: (key, text) => set((s) => changed(s, key, text, true)),
    noteFault: (cause) => set((s) => ({ unsaved: cause, faults: s.faults + 1 })),
    confirmSaved: (faults, changes) =>
      set((s) => {
        if (s.faults !== faults) return s;
        const unconfirmed = madeAfter(s.unconfirmed, changes);
        const kept = Object.keys(unconfirmed).length === 0 && !hasRefusedTexts(s);
        return { unconfirmed, unsaved: kept ? null : s.unsaved };
      }),
    noteUnreadable: (key) => set({ unreadableKeys: adding(get().unreadableKeys, key) }),
    closeUnreadableNotice: () => set({ unreadableSeen: get().unreadableKeys.length }),
    forgetUnreadable: (gone) =>
      set(({ unreadableKeys, unreadableSeen }) => ({
        unreadableKeys: unreadableKeys.filter((key) => !gone(key)),
        unreadableSeen: unreadableKeys.slice(0, unreadableSeen).filter((key) => !gone(key)).length,
      })),
    holdNewer: (scope) => set({ newerScopes: adding(get().newerScopes, scope) }),
  }));

export const isHeldNewer = (watch: StorageWatch, scope: string): boolean =>
  watch.getState().newerScopes.includes(scope);
