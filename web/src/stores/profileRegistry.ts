// Who the learners are and which one is active. The registry is kept in
// memory after its first load and written whole on every change.
import { localDateString } from '../lib/clock';
import { randomInt } from '../lib/random';
import { isPlainObject, keepsAllOf } from './fieldReaders';
import { createUnreadableKeeper, type RecordCondition } from './recordAside';
import { forgetSeenDamage } from './seenDamage';
import { browserStoreDeps, storageKeys, type StoreDeps } from './storeDeps';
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
    id: value.id,
    name: typeof value.name === 'string' ? value.name : '',
    avatar: typeof value.avatar === 'string' ? value.avatar : null,
    createdAt: typeof value.createdAt === 'string' ? value.createdAt : '',
  };
}

/**
 * The stored registry (undefined when it is absent, unreadable or empty), and
 * whether it was read whole.
 */
export function parseRegistry(textValue: string | null): {
  registry: ProfileRegistry | undefined;
  condition: RecordCondition;
} {
  if (textValue === null) return { registry: undefined, condition: 'absent' };
  let raw: unknown;
  try {
    raw = JSON.parse(textValue);
  } catch {
    raw = undefined;
  }
  if (!isPlainObject(raw) || !Array.isArray(raw.profiles)) {
    return { registry: undefined, condition: 'unreadable' };
  }
  const profiles = raw.profiles.map(readProfile).filter((p) => p !== undefined);
  if (profiles.length === 0) return { registry: undefined, condition: 'unreadable' };
  const activeProfileId =
    typeof raw.activeProfileId === 'string' ? raw.activeProfileId : profiles[0]!.id;
  const registry = { profiles, activeProfileId };
  return { registry, condition: keepsAllOf(registry, raw) ? 'sound' : 'unreadable' };
}

/** Name and picture of the single-child era, from its unprefixed progress record. */
export function readLegacyChildIdentity(textValue: string | null): {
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
      : 'Bé 1';
  const avatar = typeof fields.childAvatar === 'string' ? fields.childAvatar : null;
  return { name, avatar };
}

export function createProfileRegistry(deps: StoreDeps): ProfileRegistryService {
  const { storage, clock, random, watch } = deps;
  let memory: ProfileRegistry | undefined;
  const unreadable = createUnreadableKeeper(deps);
  const today = () => localDateString(clock.now());
  const newProfileId = () => `p-${clock.now()}-${randomInt(0, 999, random)}`;

  /**
   * Keeps the registry in memory and stores it (with `now` false it waits
   * as a refused write for the re-store); false when it is not stored.
   */
  const save = (registry: ProfileRegistry, now = true): boolean => {
    memory = registry;
    return unreadable.write(PROFILES_KEY, JSON.stringify(registry), now);
  };

  // The first profile inherits the single-child records: copied under its
  // keys, then the registry naming it stored, and only then the originals
  // go, so a stop at any step leaves them read by the next start. A copy
  // storage refuses holds back the registry, and the originals, until the
  // re-store has stored the copies.
  const migrate = (): ProfileRegistry => {
    const id = newProfileId();
    const identity = readLegacyChildIdentity(storage.getItem(PROGRESS_KEY));
    const legacy = [PROGRESS_KEY, INVENTORY_KEY].filter((key) => storage.getItem(key) !== null);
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
    const { registry, condition } = parseRegistry(text);
    const writeOver = unreadable.read(PROFILES_KEY, text, condition);
    if (!registry) return migrate();
    memory = registry;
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
