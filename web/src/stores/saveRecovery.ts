// Once the host says saves reach the disk again, the records the page holds
// are stored again and the host is asked whether its store file holds them
// all; only its answer ends the fault.
import type { LearnerStorageHeld } from '../bridge/commandTypes';
import { recordKeys, resaveRecords } from './resaveRecords';
import { storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';

/** Tries within one recovery; after them the regular checks try again. */
export const CONFIRM_TRIES = 4;
/** The host's store file takes the page's writes a moment after they are made. */
export const CONFIRM_PAUSE_MS = 2_000;

export interface SaveRecoveryHost {
  /** The keys whose stored value is absent or differs; rejects when the host cannot tell. */
  holds(records: Record<string, string>): Promise<LearnerStorageHeld>;
  /** Resolves after `ms`; false once the checks have stopped. */
  pause(ms: number): Promise<boolean>;
}

function heldRecords(storage: KeyValueStorage) {
  const records: Record<string, string> = {};
  for (const key of storageKeys(storage)) {
    const text = storage.getItem(key);
    if (text !== null) records[key] = text;
  }
  return records;
}

/** The keys the host lacks; undefined for an answer of another form (no news). */
function missingKeys(held: LearnerStorageHeld): readonly string[] | undefined {
  // The browser transport's storage is not the host's: a write that did not throw is stored.
  if (held?.checked === false) return [];
  return Array.isArray(held?.missing) ? held.missing : undefined;
}

/** Stores every record again until the host holds them all (or the tries run out). */
export async function recoverSaves(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  host: SaveRecoveryHost,
): Promise<void> {
  const { watch } = deps;
  const faultsBefore = watch.getState().faults;
  let keys: readonly string[] = recordKeys(deps);
  for (let tries = 1; ; tries += 1) {
    if (!resaveRecords(deps, keys)) return;
    const missing = await host.holds(heldRecords(deps.storage)).then(missingKeys, () => undefined);
    if (missing === undefined) return;
    if (missing.length === 0) {
      watch.getState().confirmSaved(faultsBefore);
      return;
    }
    if (tries === CONFIRM_TRIES || !(await host.pause(CONFIRM_PAUSE_MS))) return;
    keys = missing;
  }
}
