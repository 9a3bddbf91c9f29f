// The one way the stores write a text to local storage. A write it refuses
// (its quota is full) throws there; here it leaves the stored text as it was,
// keeps the text to be stored once there is room, and answers false, so
// nothing that depends on it (a removal, a write over a record not yet kept
// aside) goes ahead.
import type { StoreDeps } from './storeDeps';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

export function storeText({ storage, watch }: Deps, key: string, text: string): boolean {
  try {
    storage.setItem(key, text);
  } catch {
    watch.getState().refusedWrite(key, text);
    return false;
  }
  watch.getState().wrote(key, text);
  return true;
}

/**
 * Removes a record; a text refused for it earlier is dropped, never stored
 * later. The removal is noted with the text the key held (else the text a
 * store last gave it, which the disk may hold though the storage does not)
 * until the host confirms the key is gone from disk. A key neither knows
 * is not on disk: the storage read it from there, and no store wrote it since.
 */
export function removeText({ storage, watch }: Deps, key: string): void {
  const text = storage.getItem(key) ?? watch.getState().unconfirmed[key]?.text ?? null;
  storage.removeItem(key);
  watch.getState().settled(key);
  if (text !== null) watch.getState().removed(key, text);
}
