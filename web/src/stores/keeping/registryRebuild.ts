// A registry that lists every child whose records are stored, for when the
// one read (or put back from a copy) does not: at most four children, never
// one whose deletion has begun. The children the family last had come
// first: those the copies' registries list, then those whose records were
// played in most recently, and only then any other records found (a stray's).
// Where more are found than the list holds, a child whose records are stored
// keeps her place before a profile with nothing stored (a copy may list a
// child whose deletion has since finished).
import { localDateString } from '../../lib/clock';
import { DEFAULT_PROGRESS } from '../records/progressRules';
import { profileOfRecord } from '../records/recordConditions';
import {
  MAX_PROFILES,
  parseRegistry,
  PROGRESS_KEY,
  profileScopedKey,
  readLegacyChildIdentity,
  type ProfileRegistry,
} from '../records/registryRecord';
import { deletedProfiles } from './profileDeletions';
import { storedState } from '../records/readRecord';
import { storageKeys, type StoreDeps } from './storeDeps';

type Deps = Pick<StoreDeps, 'storage' | 'watch'>;

/** The time in an id this release makes (`p-<ms>-<n>`); undefined for any other id. */
function idTime(id: string): number | undefined {
  const match = /^p-(\d+)-/.exec(id);
  return match ? Number(match[1]) : undefined;
}

/** Ids in the order of their times; ids without one after them, by name. */
const byIdTime = (a: string, b: string): number =>
  (idTime(a) ?? Infinity) - (idTime(b) ?? Infinity) || a.localeCompare(b);

const LOCAL_DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The last day the progress record of `id` says the child played ("YYYY-MM-DD"); "" when it says none. */
function lastPlayed(id: string, deps: Deps): string {
  const state = storedState(deps.storage.getItem(profileScopedKey(PROGRESS_KEY, id)));
  const days = [state?.lastPlayedDate, state?.minigameCoinsDate].filter(
    (day): day is string => typeof day === 'string' && LOCAL_DATE.test(day),
  );
  return days.sort().at(-1) ?? '';
}

/**
 * `ids` in the order they are listed: those of `family` (the ids the
 * copies' registries list, newest copy first) in its order, then by the
 * last day their records say they played, the latest first, then by their
 * ids' times.
 */
function inFamilyOrder(ids: string[], family: readonly string[], deps: Deps): string[] {
  const place = (id: string) => (family.includes(id) ? family.indexOf(id) : family.length);
  const played = new Map(ids.map((id) => [id, lastPlayed(id, deps)]));
  return ids.sort(
    (a, b) => place(a) - place(b) || played.get(b)!.localeCompare(played.get(a)!) || byIdTime(a, b),
  );
}

/** The ids with records of the stores' own stored (not aside copies, not keys no store writes). */
function idsWithRecords(deps: Deps): Set<string> {
  const ids = new Set<string>();
  for (const key of storageKeys(deps.storage)) {
    const id = profileOfRecord(key);
    if (id !== undefined) ids.add(id);
  }
  return ids;
}

/**
 * The ids with records of the stores' own stored that `registry` does not
 * list and that are not among `deleted` (the children whose deletion has
 * begun), in the order they are listed (`family`: the ids the copies'
 * registries list, newest copy first).
 */
export function unlistedIds(
  registry: ProfileRegistry | undefined,
  deps: Deps,
  family: readonly string[] = [],
  deleted: ReadonlySet<string> = deletedProfiles(deps),
): string[] {
  const listed = new Set(registry?.profiles.map((p) => p.id));
  const unlisted = [...idsWithRecords(deps)].filter((id) => !listed.has(id) && !deleted.has(id));
  return inFamilyOrder(unlisted, family, deps);
}

/** `registry` without the children of `deleted` (itself when it lists none of them). */
function withoutDeleted(registry: ProfileRegistry, deleted: ReadonlySet<string>): ProfileRegistry {
  const profiles = registry.profiles.filter((p) => !deleted.has(p.id));
  return profiles.length === registry.profiles.length ? registry : { ...registry, profiles };
}

/**
 * The children whose deletion has begun, among those `registry` lists or
 * whose records are stored; none when the note names every one of them: the
 * last child is never deleted, so such a note is no deletion's.
 */
function deletedAmong(registry: ProfileRegistry | undefined, deps: Deps): ReadonlySet<string> {
  const deleted = deletedProfiles(deps);
  const ids = [...(registry?.profiles.map((p) => p.id) ?? []), ...idsWithRecords(deps)];
  return ids.every((id) => deleted.has(id)) ? new Set() : deleted;
}

/**
 * The first four of `ids` (in the order they are listed), those with records
 * stored taken before those with none; among equals, the list's order stands.
 */
function withinRoom(ids: readonly string[], deps: Deps): ReadonlySet<string> {
  const stored = idsWithRecords(deps);
  const first = [...ids.filter((id) => stored.has(id)), ...ids.filter((id) => !stored.has(id))];
  return new Set(first.slice(0, MAX_PROFILES));
}

/**
 * `registry` (undefined when none could be read; each child once, as
 * parseRegistry reads it), without the children whose deletion has begun,
 * with each child it does not list whose records are stored after it in the
 * order `unlistedIds` gives, up to four children (`withinRoom`: any with
 * records stored before any with none), named by their progress record
 * ("Bé <n>" where it names no one but the store's default); undefined while
 * it lists no one.
 */
export function withUnlistedChildren(
  registry: ProfileRegistry | undefined,
  deps: Deps,
  today: string,
  family: readonly string[] = [],
): ProfileRegistry | undefined {
  const deleted = deletedAmong(registry, deps);
  const kept = registry && withoutDeleted(registry, deleted);
  const unlisted = unlistedIds(kept, deps, family, deleted);
  // A cut registry put back over a copy may list more, the copy's children after its own.
  const room = withinRoom([...(kept?.profiles.map((p) => p.id) ?? []), ...unlisted], deps);
  const listed = kept?.profiles.filter((p) => room.has(p.id)) ?? [];
  const added = unlisted.filter((id) => room.has(id));
  if (added.length === 0 && kept === registry && listed.length === kept?.profiles.length) {
    return kept;
  }
  const profiles = [...listed];
  for (const id of added) {
    const fallback = `Bé ${profiles.length + 1}`;
    const progress = deps.storage.getItem(profileScopedKey(PROGRESS_KEY, id));
    const { name, avatar } = readLegacyChildIdentity(progress, fallback);
    const time = idTime(id);
    profiles.push({
      id,
      name: name === DEFAULT_PROGRESS.childName ? fallback : name,
      avatar,
      createdAt: time === undefined ? today : localDateString(time),
    });
  }
  if (profiles.length === 0) return undefined;
  const active = profiles.some((p) => p.id === kept?.activeProfileId);
  return { profiles, activeProfileId: active ? kept!.activeProfileId : profiles[0]!.id };
}

/**
 * The text of a registry (what of it reads, `family` as for
 * withUnlistedChildren), without the children whose deletion has begun,
 * with each child it does not list whose records are stored added (a copy
 * from before a child was added lacks them); undefined while it lists no one.
 */
export function registryListingEveryChild(
  text: string | null,
  deps: Pick<StoreDeps, 'storage' | 'watch' | 'clock'>,
  family: readonly string[] = [],
): string | undefined {
  const { registry, condition, unknownFields } = parseRegistry(text);
  const today = localDateString(deps.clock.now());
  const listing = withUnlistedChildren(registry, deps, today, family);
  if (listing === undefined) return undefined;
  const asRead = listing === registry && condition === 'sound';
  return asRead && text !== null ? text : JSON.stringify({ ...unknownFields, ...listing });
}
