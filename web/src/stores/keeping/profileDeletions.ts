// The children whose deletion has begun, noted before the registry without
// the child is stored: a deletion stopped before every record of the child
// is removed never lists the child again, whether the registry is rebuilt
// from the children's records or comes back from a copy taken before, and
// the next start finishes it. An id goes from the note once nothing of the
// child may be left on disk.
import { arrayOf, text } from '../records/fieldReaders';
import { storedState } from '../records/readRecord';
import { parseRegistry, PROFILES_KEY, profileScope } from '../records/registryRecord';
import { forgetSeenDamage } from './seenDamage';
import { storageKeys, type StoreDeps } from './storeDeps';
import { removeText, storeText, textToRead } from './storeText';

export const DELETED_PROFILES_KEY = 'quillamo-deleted-profiles';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

const readIds = arrayOf(text);

/** The ids whose deletion has begun; none when the note is absent or cannot be read. */
export function deletedProfiles(deps: Deps): ReadonlySet<string> {
  const ids = storedState(textToRead(deps, DELETED_PROFILES_KEY))?.ids;
  return new Set(readIds(ids) ?? []);
}

const storeNote = (deps: Deps, ids: readonly string[]): boolean =>
  storeText(deps, DELETED_PROFILES_KEY, JSON.stringify({ state: { ids }, version: 0 }));

/**
 * Whether a key is one of the child `profileId`'s (its records and their
 * copies aside), not of another child listed (`listedIds`) whose id starts
 * with the same characters and a ":".
 */
export function keyOwner(profileId: string, listedIds: readonly string[] = []) {
  const scope = profileScope(profileId);
  const nested = listedIds
    .map(profileScope)
    .filter((other) => other !== scope && other.startsWith(scope));
  return (key: string) => key.startsWith(scope) && !nested.some((other) => key.startsWith(other));
}

/**
 * Whether anything of the child whose keys `owned` picks may still be on
 * disk: a key stored, or one removed in this run that the host has not
 * confirmed gone (a re-store stopped between setting a removed key back and
 * removing it leaves it there).
 */
function anythingLeft(deps: Deps, owned: (key: string) => boolean): boolean {
  const { unconfirmed } = deps.watch.getState();
  return (
    storageKeys(deps.storage).some(owned) ||
    Object.keys(unconfirmed).some((key) => unconfirmed[key]!.removed && owned(key))
  );
}

/** Notes that the deletion of `profileId` begins; false when storage refused it. */
export function noteDeletion(deps: Deps, profileId: string): boolean {
  const ids = [...deletedProfiles(deps)].filter(
    (id) => id !== profileId && anythingLeft(deps, keyOwner(id)),
  );
  return storeNote(deps, [...ids, profileId]);
}

/**
 * Finishes at a start each deletion a stop left half-way. A deletion writes
 * the note, then the registry without the child, then removes the child's
 * keys: a child the registry still lists was never deleted (the stop came
 * before the registry, or the note is none of this program's) and stays,
 * her id leaving the note. For a child it does not list, every key still
 * stored goes (copies aside included) with the family's acknowledgements of
 * her findings, and the note lets go of her id at a start that finds nothing
 * of hers left: the keys removed now are gone from disk only once the host
 * confirms it, and acknowledgements storage refused are written again by a
 * later start. A stop at any step leaves the next start to go on.
 *
 * A registry that cannot be read whole cannot say she is gone: nothing is
 * removed at that start, and the note stays. A child what of it reads still
 * lists (a cut text's whole profiles) stays, as above. Any other noted child
 * stays out of the registry put back from a copy (taken, it may be, before
 * her deletion) or listed again from the records, so she never comes back;
 * her keys go at the first start that reads the registry whole without her.
 */
export function finishDeletions(deps: Deps): void {
  const deleted = deletedProfiles(deps);
  if (deleted.size === 0) return;
  const { registry, condition } = parseRegistry(textToRead(deps, PROFILES_KEY));
  const listed = registry?.profiles.map((p) => p.id) ?? [];
  const left = [...deleted].filter((id) => {
    if (listed.includes(id)) return false;
    if (condition !== 'sound') return true;
    const owned = keyOwner(id, listed);
    for (const key of storageKeys(deps.storage).filter(owned)) removeText(deps, key);
    const forgotten = forgetSeenDamage(deps, owned);
    return anythingLeft(deps, owned) || !forgotten;
  });
  if (left.length === deleted.size) return;
  if (left.length > 0) storeNote(deps, left);
  else removeText(deps, DELETED_PROFILES_KEY);
}
