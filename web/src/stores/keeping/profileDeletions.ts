// The children whose deletion has begun, noted before the registry without
// the child is stored: a deletion stopped before every record of the child
// is removed never lists the child again, whether the registry is rebuilt
// from the children's records or comes back from a copy taken before. An id
// goes from the note once none of its records is stored.
import { arrayOf, text } from '../records/fieldReaders';
import { storedState } from '../records/readRecord';
import { profileOfRecord } from '../records/recordConditions';
import { storageKeys, type StoreDeps } from './storeDeps';
import { storeText, textToRead } from './storeText';

export const DELETED_PROFILES_KEY = 'quillamo-deleted-profiles';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

const readIds = arrayOf(text);

/** The ids whose deletion has begun; none when the note is absent or cannot be read. */
export function deletedProfiles(deps: Deps): ReadonlySet<string> {
  const ids = storedState(textToRead(deps, DELETED_PROFILES_KEY))?.ids;
  return new Set(readIds(ids) ?? []);
}

/** Notes that the deletion of `profileId` begins; false when storage refused it. */
export function noteDeletion(deps: Deps, profileId: string): boolean {
  const stored = new Set(storageKeys(deps.storage).map(profileOfRecord));
  const ids = [...deletedProfiles(deps)].filter((id) => id !== profileId && stored.has(id));
  const state = { ids: [...ids, profileId] };
  return storeText(deps, DELETED_PROFILES_KEY, JSON.stringify({ state, version: 0 }));
}
