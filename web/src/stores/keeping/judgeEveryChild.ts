// At a start, once damaged records are put back from the copies, every
// child's records are judged, not only the active child's: a child's stores
// read storage only once the child is picked, so a loss would be told then,
// to whoever picked the child (often the child), over 0 stars and 0 coins.
// Each record still unreadable is kept aside and written over with what its
// store reads from it, as the store does at its load: the store then finds
// a sound record, and the loss is told once, in the first notice, under the
// child's name. The records of a child a later release wrote are never
// written; their unreadable ones are noted, as their stores note them, and
// the child's records are held from the start, whoever is picked.
//
// A copy aside storage refuses waits as a refused write, and the record with
// it (written over only once its copy is stored, by the re-store meanwhile);
// a stop at any step leaves the damaged text in the record or kept aside,
// told at the next start.
import {
  judgeRecord,
  PROFILE_RECORD_NAMES,
  profileRecordWrittenOver,
} from '../records/recordConditions';
import { profileScope, profileScopedKey } from '../records/registryRecord';
import { createUnreadableKeeper } from './recordAside';
import type { StoreDeps } from './storeDeps';
import { textToRead } from './storeText';

/** Judges the records of each child of `profileIds`; answers the keys found unreadable. */
export function judgeEveryChild(
  deps: Pick<StoreDeps, 'storage' | 'clock' | 'watch'>,
  profileIds: readonly string[],
): string[] {
  const keeper = createUnreadableKeeper(deps);
  return profileIds.flatMap((id) => {
    const records = PROFILE_RECORD_NAMES.map((name) => {
      const key = profileScopedKey(name, id);
      const text = textToRead(deps, key);
      return { key, text, condition: judgeRecord(key, text)?.condition };
    });
    const newer = records.some(({ condition }) => condition === 'newer');
    if (newer) deps.watch.getState().holdNewer(profileScope(id));
    return records.flatMap(({ key, text, condition }) => {
      if (text === null || !keeper.read(key, text, condition ?? 'absent')) return [];
      if (!newer) keeper.write(key, profileRecordWrittenOver(key, text)!);
      return [key];
    });
  });
}
