// Who the learners are and which one is active. The registry is kept in
// memory after its first load and written whole on every change.
import { localDateString } from '../lib/clock';
import { randomInt } from '../lib/random';
import {
  INVENTORY_KEY,
  parseRegistry,
  PROFILES_KEY,
  profileScope,
  profileScopedKey,
  PROGRESS_KEY,
  readLegacyChildIdentity,
  type ProfileRegistry,
  type UnknownFields,
} from './records/registryRecord';
import { createUnreadableKeeper } from './keeping/recordAside';
import { keyOwner, noteDeletion } from './keeping/profileDeletions';
import { unlistedIds, withUnlistedChildren } from './keeping/registryRebuild';
import { forgetSeenDamage } from './keeping/seenDamage';
import { browserStoreDeps, storageKeys, type StoreDeps } from './keeping/storeDeps';
import { removeOnceStored, removeText, storeText, textToRead } from './keeping/storeText';

export interface ProfileRegistryService {
  load(): ProfileRegistry;
  /** Stores the registry; false when it is not stored. */
  save(registry: ProfileRegistry): boolean;
  currentProfileId(): string;
  /**
   * Deletes a child: notes that its deletion begins, stores `remaining` (the
   * registry without it; waiting as a refused write until the note is
   * stored), then removes every key of the child: at once, or, while the
   * registry waits as a refused write, once the re-store stored it. A stop
   * at any step never lists the child again.
   */
  deleteProfile(remaining: ProfileRegistry, profileId: string): void;
  newProfileId(): string;
  today(): string;
}

/** Where a per-profile store keeps its record: always under the active profile. */
export const activeProfileRecord = (registry: ProfileRegistryService) => ({
  keyOf: (name: string): string => profileScopedKey(name, registry.currentProfileId()),
  scopeOf: (): string => profileScope(registry.currentProfileId()),
});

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
    const [stoppedMove, ...others] = unlistedIds(undefined, deps);
    const id = stoppedMove !== undefined && others.length === 0 ? stoppedMove : newProfileId();
    const identity = readLegacyChildIdentity(textToRead(deps, PROGRESS_KEY));
    const copied = legacy
      .map((key) => storeText(deps, profileScopedKey(key, id), textToRead(deps, key)!))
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
    // A text a restore could not store yet is what the registry holds.
    const text = textToRead(deps, PROFILES_KEY);
    const { registry: read, condition, unknownFields: unknown } = parseRegistry(text);
    let writeOver = unreadable.read(PROFILES_KEY, text, condition);
    // The single-child records, while there is no registry, are moved into the first profile.
    const legacy = [PROGRESS_KEY, INVENTORY_KEY].filter((key) => textToRead(deps, key) !== null);
    if (condition === 'absent' && legacy.length > 0) return migrate(legacy);
    // Not read whole, or not there: no child's records are left unlisted.
    // Read whole, it lists no child whose deletion is done (finishDeletions).
    const registry =
      condition === 'sound' && read ? read : withUnlistedChildren(read, deps, today());
    if (!registry) return migrate(legacy);
    if (registry !== read) {
      // Told even when there was no registry, so no copy aside to tell of.
      if (condition !== 'sound') deps.watch.getState().noteUnreadable(PROFILES_KEY);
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
    deleteProfile: (remaining, profileId) => {
      save(remaining, noteDeletion(deps, profileId));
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
