// A registry that lists every child whose records are stored, for when the
// one read (or put back from a copy) does not.
import { localDateString } from '../../lib/clock';
import { DEFAULT_PROGRESS } from '../records/progressRules';
import { UNREADABLE_INFIX } from './recordAside';
import {
  parseRegistry,
  PROGRESS_KEY,
  profileKeyParts,
  profileScopedKey,
  readLegacyChildIdentity,
  type ProfileRegistry,
} from '../records/registryRecord';
import { storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';

/** The time in an id this release makes (`p-<ms>-<n>`); undefined for any other id. */
function idTime(id: string): number | undefined {
  const match = /^p-(\d+)-/.exec(id);
  return match ? Number(match[1]) : undefined;
}

/** Ids in the order of their times; ids without one after them, by name. */
const byIdTime = (a: string, b: string): number =>
  (idTime(a) ?? Infinity) - (idTime(b) ?? Infinity) || a.localeCompare(b);

/** The ids with records stored (aside copies do not count) that `registry` does not list, by their times. */
export function unlistedIds(
  registry: ProfileRegistry | undefined,
  storage: KeyValueStorage,
): string[] {
  const listed = new Set(registry?.profiles.map((p) => p.id));
  const unlisted = new Set<string>();
  for (const key of storageKeys(storage)) {
    const id = key.includes(UNREADABLE_INFIX) ? undefined : profileKeyParts(key)?.profileId;
    if (id !== undefined && !listed.has(id)) unlisted.add(id);
  }
  return [...unlisted].sort(byIdTime);
}

/**
 * `registry` (undefined when none could be read) with each child it does not
 * list whose records are stored (aside copies do not count), after it in the
 * order of their ids' times, named by their progress record ("Bé <n>" where
 * it names no one but the store's default); undefined while it lists no one.
 */
export function withUnlistedChildren(
  registry: ProfileRegistry | undefined,
  storage: KeyValueStorage,
  today: string,
): ProfileRegistry | undefined {
  const unlisted = unlistedIds(registry, storage);
  if (unlisted.length === 0) return registry;
  const profiles = [...(registry?.profiles ?? [])];
  for (const id of unlisted) {
    const fallback = `Bé ${profiles.length + 1}`;
    const progress = storage.getItem(profileScopedKey(PROGRESS_KEY, id));
    const { name, avatar } = readLegacyChildIdentity(progress, fallback);
    const time = idTime(id);
    profiles.push({
      id,
      name: name === DEFAULT_PROGRESS.childName ? fallback : name,
      avatar,
      createdAt: time === undefined ? today : localDateString(time),
    });
  }
  return { profiles, activeProfileId: registry?.activeProfileId ?? profiles[0]!.id };
}

/**
 * The text of a registry read whole, with each child it does not list whose
 * records are stored added (a copy from before a child was added lacks them).
 */
export function registryListingEveryChild(
  text: string,
  { storage, clock }: Pick<StoreDeps, 'storage' | 'clock'>,
): string {
  const { registry, unknownFields } = parseRegistry(text);
  const listing = withUnlistedChildren(registry, storage, localDateString(clock.now()));
  return listing === registry ? text : JSON.stringify({ ...unknownFields, ...listing });
}
