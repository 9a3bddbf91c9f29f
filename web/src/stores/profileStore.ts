// The learners' list, mirrored from the registry; switching profiles reloads
// the per-profile stores from the new profile's keys.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { useInventoryStore, type InventoryStore } from './inventoryStore';
import { MAX_PROFILES, type ProfileRecord, type ProfileRegistry } from './records/registryRecord';
import { profileRegistry, type ProfileRegistryService } from './profileRegistry';
import { useProgressStore, type ProgressStore } from './progressStore';

export type { ProfileRecord } from './records/registryRecord';

export interface ProfileState extends ProfileRegistry {
  addProfile(name: string): string | null;
  updateProfile(id: string, patch: Partial<Omit<ProfileRecord, 'id'>>): void;
  deleteProfile(id: string): boolean;
  setActiveProfile(id: string): void;
}

export type ProfileStore = UseBoundStore<StoreApi<ProfileState>>;

export function createProfileStore(
  registry: ProfileRegistryService,
  progress: ProgressStore,
  inventory: InventoryStore,
): ProfileStore {
  const rehydrateProfileStores = () => {
    void progress.persist.rehydrate();
    void inventory.persist.rehydrate();
  };
  return create<ProfileState>()((set, get) => {
    // Registry first, then the mirror, so every store reads the same active id.
    const commit = (next: ProfileRegistry): boolean => {
      const stored = registry.save(next);
      set({ profiles: next.profiles, activeProfileId: next.activeProfileId });
      return stored;
    };
    const snapshot = (): ProfileRegistry => ({
      profiles: get().profiles,
      activeProfileId: get().activeProfileId,
    });
    return {
      ...registry.load(),
      addProfile: (name) => {
        const { profiles, activeProfileId } = snapshot();
        if (profiles.length >= MAX_PROFILES) return null;
        let id = registry.newProfileId();
        while (profiles.some((p) => p.id === id)) id = registry.newProfileId();
        const profile = {
          id,
          name: name.trim() || `Bé ${profiles.length + 1}`,
          avatar: null,
          createdAt: registry.today(),
        };
        commit({ profiles: [...profiles, profile], activeProfileId });
        return id;
      },
      updateProfile: (id, patch) => {
        const { profiles, activeProfileId } = snapshot();
        commit({
          profiles: profiles.map((p) => (p.id === id ? { ...p, ...patch, id } : p)),
          activeProfileId,
        });
      },
      deleteProfile: (id) => {
        const { profiles, activeProfileId } = snapshot();
        if (profiles.length <= 1) return false;
        const remaining = profiles.filter((p) => p.id !== id);
        const nextActive = activeProfileId === id ? remaining[0]!.id : activeProfileId;
        const next = { profiles: remaining, activeProfileId: nextActive };
        registry.deleteProfile(next, id);
        set(next);
        if (nextActive !== activeProfileId) rehydrateProfileStores();
        return true;
      },
      setActiveProfile: (id) => {
        const { profiles, activeProfileId } = snapshot();
        if (id === activeProfileId || !profiles.some((p) => p.id === id)) return;
        commit({ profiles, activeProfileId: id });
        rehydrateProfileStores();
      },
    };
  });
}

export const useProfileStore = createProfileStore(
  profileRegistry,
  useProgressStore,
  useInventoryStore,
);
