// Who the learners are and which one is active. The registry is kept in
// memory after its first load and written whole on every change.
import { localDateString } from '../lib/clock';
import { randomInt } from '../lib/random';
import { isPlainObject, keepsAllOf } from './fieldReaders';
import { DEFAULT_PROGRESS } from './progressRules';
import { createUnreadableKeeper, UNREADABLE_INFIX, type RecordCondition } from './recordAside';
import { forgetSeenDamage } from './seenDamage';
import { browserStoreDeps, storageKeys, type KeyValueStorage, type StoreDeps } from './storeDeps';
import { removeOnceStored, removeText, storeText } from './storeText';

export const PROFILES_KEY = 'quillamo-profiles-raw';
export const PROGRESS_KEY = 'quillamo-lop1-progress';
export const INVENTORY_KEY = 'quillamo-lop1-inventory';
export const MAX_PROFILES = 4;

export interface ProfileRecord {
  id: string;
  name: string;
  avatar: string | null;
  createdAt: string;
}

export interface ProfileRegistry {
  profiles: ProfileRecord[];
  activeProfileId: string;
}

export interface ProfileRegistryService {
  load(): ProfileRegistry;
  /** Stores the registry; false when it is not stored. */
  save(registry: ProfileRegistry): boolean;
  currentProfileId(): string;
  /**
   * Removes every key of a child the registry no longer lists: at once, or,
   * while the registry waits as a refused write, once the re-store stored it.
   */
  removeProfileData(profileId: string): void;
  newProfileId(): string;
  today(): string;
}

const PROFILE_KEY_PREFIX = 'profile:';

export const profileScopedKey = (name: string, profileId: string): string =>
  `${PROFILE_KEY_PREFIX}${profileId}:${name}`;

/** What the records of one profile share: a later release's record makes all of them read-only. */
export const profileScope = (profileId: string): string => profileScopedKey('', profileId);

export const isProfileScope = (scope: string): boolean => scope.startsWith(PROFILE_KEY_PREFIX);

/** The profile and the record's name in a per-profile key; null for any other key. */
export function profileKeyParts(key: string): { profileId: string; name: string } | null {
  if (!isProfileScope(key)) return null;
  const end = key.indexOf(':', PROFILE_KEY_PREFIX.length);
  if (end <= PROFILE_KEY_PREFIX.length) return null;
  return { profileId: key.slice(PROFILE_KEY_PREFIX.length, end), name: key.slice(end + 1) };
}

/**
 * Whether a key is one of the child `profileId`'s (its records and their
 * copies aside), not of another child listed (`listedIds`) whose id starts
 * with the same characters and a ":".
 */
function keyOwner(profileId: string, listedIds: readonly string[]) {
  const scope = profileScope(profileId);
  const nested = listedIds
    .map(profileScope)
    .filter((other) => other !== scope && other.startsWith(scope));
  return (key: string) => key.startsWith(scope) && !nested.some((other) => key.startsWith(other));
}

/** Where a per-profile store keeps its record: always under the active profile. */
export const activeProfileRecord = (registry: ProfileRegistryService) => ({
  keyOf: (name: string): string => profileScopedKey(name, registry.currentProfileId()),
  scopeOf: (): string => profileScope(registry.currentProfileId()),
});

function readProfile(value: unknown): ProfileRecord | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string') return undefined;
  return {
    // Fields a later release added stay with the profile when it is written again.
    ...value,
    id: value.id,
    name: typeof value.name === 'string' ? value.name : '',
    avatar: typeof value.avatar === 'string' ? value.avatar : null,
    createdAt: typeof value.createdAt === 'string' ? value.createdAt : '',
  };
}

/** Top-level fields of the stored registry that this release does not read. */
type UnknownFields = Readonly<Record<string, unknown>>;

/**
 * The stored registry (undefined when it is absent, unreadable or empty),
 * whether it was read whole, and the top-level fields it does not know, which
 * are no damage and go with it when it is written again.
 */
export function parseRegistry(textValue: string | null): {
  registry: ProfileRegistry | undefined;
  condition: RecordCondition;
  unknownFields: UnknownFields;
} {
  const unreadable = { registry: undefined, condition: 'unreadable', unknownFields: {} } as const;
  if (textValue === null) return { ...unreadable, condition: 'absent' };
  let raw: unknown;
  try {
    raw = JSON.parse(textValue);
  } catch {
    raw = undefined;
  }
  if (!isPlainObject(raw) || !Array.isArray(raw.profiles)) return unreadable;
  const profiles = raw.profiles.map(readProfile).filter((p) => p !== undefined);
  if (profiles.length === 0) return unreadable;
  const activeProfileId =
    typeof raw.activeProfileId === 'string' ? raw.activeProfileId : profiles[0]!.id;
  const registry = { profiles, activeProfileId };
  const fields = Object.entries(raw);
  const known = Object.fromEntries(fields.filter(([key]) => key in registry));
  const unknownFields = Object.fromEntries(fields.filter(([key]) => !(key in registry)));
  const whole = keepsAllOf(registry, known);
  return { registry, condition: whole ? 'sound' : 'unreadable', unknownFields };
}

/**
 * Name and picture of a child from a progress record (the single-child era's
 * unprefixed one, or a profile's); `fallbackName` where it names no one.
 */
export function readLegacyChildIdentity(
  textValue: string | null,
  fallbackName = 'Bé 1',
): {
  name: string;
  avatar: string | null;
} {
  let state: unknown;
  try {
    state = textValue === null ? undefined : (JSON.parse(textValue) as { state?: unknown })?.state;
  } catch {
    state = undefined;
  }
  const fields = isPlainObject(state) ? state : {};
  const name =
    typeof fields.childName === 'string' && fields.childName.trim() !== ''
      ? fields.childName
      : fallbackName;
  const avatar = typeof fields.childAvatar === 'string' ? fields.childAvatar : null;
  return { name, avatar };
}

/** The time in an id this release makes (`p-<ms>-<n>`); undefined for any other id. */
function idTime(id: string): number | undefined {
  const match = /^p-(\d+)-/.exec(id);
  return match ? Number(match[1]) : undefined;
}

/** Ids in the order of their times; ids without one after them, by name. */
const byIdTime = (a: string, b: string): number =>
  (idTime(a) ?? Infinity) - (idTime(b) ?? Infinity) || a.localeCompare(b);

/** The ids with records stored (aside copies do not count) that `registry` does not list, by their times. */
function unlistedIds(registry: ProfileRegistry | undefined, storage: KeyValueStorage): string[] {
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
function withUnlistedChildren(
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

export function createProfileRegistry(deps: StoreDeps): ProfileRegistryService {
  const { storage, clock, random, watch } = deps;
  let memory: ProfileRegistry | undefined;
  let unknownFields: UnknownFields = {};
  const unreadable = createUnreadableKeeper(deps);
  const today = () => localDateString(clock.now());
  const newProfileId = () => `p-${clock.now()}-${randomInt(0, 999, random)}`;

  /**
   * Keeps the registry in memory and stores it (with `now` false it waits
   * as a refused write for the re-store); false when it is not stored.
   */
  const save = (registry: ProfileRegistry, now = true): boolean => {
    memory = registry;
    return unreadable.write(PROFILES_KEY, JSON.stringify({ ...unknownFields, ...registry }), now);
  };

  // The first profile inherits the single-child records: copied under its
  // keys, then the registry naming it stored, and only then the originals
  // go, so a stop at any step leaves them read by the next start. A copy
  // storage refuses holds back the registry, and the originals, until the
  // re-store has stored the copies.
  const migrate = (legacy: readonly string[]): ProfileRegistry => {
    // A move stopped before its registry was stored left its copies under one id: it goes on there.
    const [stoppedMove, ...others] = unlistedIds(undefined, storage);
    const id = stoppedMove !== undefined && others.length === 0 ? stoppedMove : newProfileId();
    const identity = readLegacyChildIdentity(storage.getItem(PROGRESS_KEY));
    const copied = legacy
      .map((key) => storeText(deps, profileScopedKey(key, id), storage.getItem(key)!))
      .every(Boolean);
    const registry = {
      profiles: [{ id, name: identity.name, avatar: identity.avatar, createdAt: today() }],
      activeProfileId: id,
    };
    const removal = save(registry, copied) ? removeText : removeOnceStored;
    for (const key of legacy) removal(deps, key);
    return registry;
  };

  const load = () => {
    if (memory) return memory;
    const text = storage.getItem(PROFILES_KEY);
    const { registry: read, condition, unknownFields: unknown } = parseRegistry(text);
    let writeOver = unreadable.read(PROFILES_KEY, text, condition);
    // The single-child records, while there is no registry, are moved into the first profile.
    const legacy = [PROGRESS_KEY, INVENTORY_KEY].filter((key) => storage.getItem(key) !== null);
    if (condition === 'absent' && legacy.length > 0) return migrate(legacy);
    // Not read whole, or not there: no child's records are left unlisted.
    const registry = condition === 'sound' ? read : withUnlistedChildren(read, storage, today());
    if (!registry) return migrate(legacy);
    if (registry !== read) {
      // Told even when there was no registry, so no copy aside to tell of.
      deps.watch.getState().noteUnreadable(PROFILES_KEY);
      writeOver = true;
    }
    memory = registry;
    unknownFields = unknown;
    if (writeOver) save(registry);
    return registry;
  };

  return {
    load,
    save,
    currentProfileId: () => load().activeProfileId,
    removeProfileData: (profileId) => {
      const owned = keyOwner(
        profileId,
        load().profiles.map((p) => p.id),
      );
      const { unconfirmed, refusedTexts } = watch.getState();
      const written = Object.keys(unconfirmed).filter((key) => !unconfirmed[key]!.removed);
      // The registry without the child is stored first: while it waits as a
      // refused write, the removals wait for the re-store too.
      const remove = PROFILES_KEY in refusedTexts ? removeOnceStored : removeText;
      for (const key of new Set([...storageKeys(storage), ...written])) {
        if (owned(key)) remove(deps, key);
      }
      watch.getState().forgetUnreadable(owned);
      forgetSeenDamage(deps, owned);
    },
    newProfileId,
    today,
  };
}

export const profileRegistry = createProfileRegistry(browserStoreDeps);
