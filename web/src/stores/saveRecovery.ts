// Once the host says saves reach the disk again, the records the page holds
// are stored again and the ones it removed are removed again, and the host
// is asked whether its store file holds them all and none of the removed
// ones; only its answer ends the fault.
import type { LearnerStorageHeld } from '../bridge/commandTypes';
import {
  inStoringOrder,
  recordKeys,
  removeAgain,
  removedKeys,
  resaveRecords,
} from './resaveRecords';
import { storageKeys, type StoreDeps } from './storeDeps';

/** Questions to the host within one recovery; after them the regular checks try again. */
export const CONFIRM_TRIES = 4;
/** The host's store file takes the page's writes a moment after they are made. */
export const CONFIRM_PAUSE_MS = 2_000;

/** What the store file should hold: each key's text, or null where it must hold none. */
type Expected = Record<string, string | null>;

export interface SaveRecoveryHost {
  /** The keys whose stored state is not as expected; rejects when the host cannot tell. */
  holds(records: Expected): Promise<LearnerStorageHeld>;
  /** Resolves after `ms`; false once the checks have stopped. */
  pause(ms: number): Promise<boolean>;
}

/** Every record the page holds, and null for each key it removed (not yet confirmed gone). */
function expectedRecords(deps: Pick<StoreDeps, 'storage' | 'watch'>): Expected {
  const records: Expected = {};
  for (const key of storageKeys(deps.storage)) {
    const text = deps.storage.getItem(key);
    if (text !== null) records[key] = text;
  }
  for (const key of removedKeys(deps)) records[key] = null;
  return records;
}

/** The keys the host lacks; undefined for an answer of another form (no news). */
function missingKeys(held: LearnerStorageHeld): readonly string[] | undefined {
  // The browser transport's storage is not the host's: a write that did not throw is stored.
  if (held?.checked === false) return [];
  return Array.isArray(held?.missing) ? held.missing : undefined;
}

/**
 * Stores every record again, then removes again every removed one, until the
 * host holds them all and none of those (or the tries run out); a write the
 * storage refuses ends the recovery, and the fault stands. What the host
 * lacks right after the writes may only not have reached the file yet: it is
 * written again only if the host still lacks it after a pause, so no write
 * is left on its way once the fault ends.
 */
export async function recoverSaves(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  host: SaveRecoveryHost,
): Promise<void> {
  const { watch } = deps;
  const faultsBefore = watch.getState().faults;
  let keys: readonly string[] = recordKeys(deps);
  let removals: readonly string[] = removedKeys(deps);
  for (let tries = 1; ; tries += 1) {
    if (!resaveRecords(deps, keys) || !removeAgain(deps, removals)) return;
    const expected = expectedRecords(deps);
    const missing = await host.holds(expected).then(missingKeys, () => undefined);
    if (missing === undefined) return;
    if (missing.length === 0) {
      const absent = Object.keys(expected).filter((key) => expected[key] === null);
      watch.getState().confirmSaved(faultsBefore, absent);
      return;
    }
    if (tries === CONFIRM_TRIES || !(await host.pause(CONFIRM_PAUSE_MS))) return;
    const justWritten = keys.length + removals.length > 0;
    keys = justWritten ? [] : inStoringOrder(missing.filter((key) => expected[key] !== null));
    removals = justWritten ? [] : missing.filter((key) => expected[key] === null);
  }
}
