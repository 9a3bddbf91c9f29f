// The active learner's purchases and equipped items.
import {
  DEFAULT_INVENTORY,
  INVENTORY_READERS,
  NOTHING_EQUIPPED,
  type InventoryData,
  type ShopCategory,
} from './records/inventoryRecord';
import { createPersistedStore, type PersistedStore } from './persistedStore';
import { INVENTORY_KEY } from './records/registryRecord';
import {
  profileRegistry,
  activeProfileRecord,
  type ProfileRegistryService,
} from './profileRegistry';
import { useProgressStore, type ProgressStore } from './progressStore';
import { browserStoreDeps, type StoreDeps } from './keeping/storeDeps';

export type { InventoryData, ShopCategory } from './records/inventoryRecord';

export interface InventoryActions {
  buy(item: { id: string; price: number }): boolean;
  equip(category: ShopCategory, itemId: string | null): void;
  resetForRelease(): void;
}

export type InventoryStore = PersistedStore<InventoryData, InventoryActions>;

export function createInventoryStore(
  deps: StoreDeps,
  registry: ProfileRegistryService,
  progress: ProgressStore,
): InventoryStore {
  return createPersistedStore<InventoryData, InventoryActions>({
    name: INVENTORY_KEY,
    defaults: DEFAULT_INVENTORY,
    readers: INVENTORY_READERS,
    deps,
    ...activeProfileRecord(registry),
    actions: (set, get) => ({
      buy: (item) => {
        const owned = get().ownedItemIds;
        if (owned.includes(item.id)) return false;
        if (!progress.getState().spendCoins(item.price)) return false;
        set({ ownedItemIds: [...owned, item.id] });
        return true;
      },
      equip: (category, itemId) => set({ equipped: { ...get().equipped, [category]: itemId } }),
      resetForRelease: () => set({ ownedItemIds: [], equipped: NOTHING_EQUIPPED }),
    }),
  });
}

export const useInventoryStore = createInventoryStore(
  browserStoreDeps,
  profileRegistry,
  useProgressStore,
);
