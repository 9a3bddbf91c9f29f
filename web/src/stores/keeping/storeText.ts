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

/** What a store reads at `key`: the text a write refused earlier in this run waits with, else the stored one. */
export const textToRead = ({ storage, watch }: Deps, key: string): string | null =>
  watch.getState().refusedTexts[key] ?? storage.getItem(key);

/** The text `key` held, for the note of its removal; null for a key nothing holds. */
const heldText = ({ storage, watch }: Deps, key: string): string | null =>
  storage.getItem(key) ?? watch.getState().unconfirmed[key]?.text ?? null;

/** Notes the removal of `key`, which held `text`: a refused text of it is never stored later. */
function noteRemoval({ watch }: Deps, key: string, text: string | null): void {
  watch.getState().settled(key);
  if (text !== null) watch.getState().removed(key, text);
}

/**
 * Removes a record; a text refused for it earlier is dropped, never stored
 * later. The removal is noted with the text the key held (else the text a
 * store last gave it, which the disk may hold though the storage does not)
 * until the host confirms the key is gone from disk. A key neither knows
 * is not on disk: the storage read it from there, and no store wrote it since.
 */
export function removeText(deps: Deps, key: string): void {
  const text = heldText(deps, key);
  deps.storage.removeItem(key);
  noteRemoval(deps, key, text);
}

/**
 * Removes a record once a write storage refused is stored: the removal is
 * noted now and made by the re-store, after every record it stores (the
 * registry last), and the record stays until then.
 */
export function removeOnceStored(deps: Deps, key: string): void {
  noteRemoval(deps, key, heldText(deps, key));
}
