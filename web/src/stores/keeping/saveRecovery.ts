// Once the host says saves reach the disk again, what the page's stores wrote
// is stored again and what they removed is removed again, and the host is
// asked whether its store file holds those texts and lacks those keys; only
// its answer ends the fault. The host is never asked for what the storage
// answers: on a full disk that may be a text the storage set back behind the
// page.
import type { LearnerStorageHeld } from '../../bridge/commandTypes';
import { removeAgain, resaveRecords, unconfirmedKeys } from './resaveRecords';
import type { StoreDeps } from './storeDeps';
import type { StorageWatch } from './storageWatch';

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

/** Each text the stores wrote, and null for each key they removed, not yet confirmed. */
function expectedRecords(watch: StorageWatch): Expected {
  const { unconfirmed } = watch.getState();
  return Object.fromEntries(
    Object.entries(unconfirmed).map(([key, { text, removed }]) => [key, removed ? null : text]),
  );
}

/** The keys the host lacks; undefined for an answer of another form (no news). */
function missingKeys(held: LearnerStorageHeld): readonly string[] | undefined {
  // The browser transport's storage is not the host's: a write that did not throw is stored.
  if (held?.checked === false) return [];
  return Array.isArray(held?.missing) ? held.missing : undefined;
}

/**
 * Stores every unconfirmed text again, then removes again every unconfirmed
 * removal, until the host holds them all and none of those keys (or the tries
 * run out); a write the storage refuses ends the recovery, and the fault
 * stands. What the host lacks right after the writes may only not have
 * reached the file yet: it is written again only if the host still lacks it
 * after a pause, so no write is left on its way once the fault ends. A change
 * a store makes while the host is asked is asked about after a pause.
 */
export async function recoverSaves(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  host: SaveRecoveryHost,
): Promise<void> {
  const { watch } = deps;
  const faultsBefore = watch.getState().faults;
  let keys: readonly string[] = unconfirmedKeys(watch, false);
  let removals: readonly string[] = unconfirmedKeys(watch, true);
  for (let tries = 1; ; tries += 1) {
    if (!resaveRecords(deps, keys) || !removeAgain(deps, removals)) return;
    const expected = expectedRecords(watch);
    const { changes } = watch.getState();
    const missing = await host.holds(expected).then(missingKeys, () => undefined);
    if (missing === undefined) return;
    if (missing.length === 0) {
      watch.getState().confirmSaved(faultsBefore, changes);
      const { unsaved, faults } = watch.getState();
      if (unsaved === null || faults !== faultsBefore) return;
    }
    if (tries === CONFIRM_TRIES || !(await host.pause(CONFIRM_PAUSE_MS))) return;
    const justWritten = keys.length + removals.length > 0;
    const lacking = (removed: boolean) =>
      justWritten ? [] : unconfirmedKeys(watch, removed).filter((key) => missing.includes(key));
    keys = lacking(false);
    removals = lacking(true);
  }
}
