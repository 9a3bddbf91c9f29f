// The active learner's purchases and equipped items.
import { arrayOf, nullableText, objectOf, text, type Readers } from './fieldReaders';
import { createPersistedStore, type PersistedStore } from './persistedStore';
import {
  INVENTORY_KEY,
  profileRegistry,
  activeProfileRecord,
  type ProfileRegistryService,
} from './profileRegistry';
import { useProgressStore, type ProgressStore } from './progressStore';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

export type ShopCategory = 'look' | 'background' | 'pet';

export interface InventoryData {
  ownedItemIds: string[];
  equipped: Record<ShopCategory, string | null>;
}

export interface InventoryActions {
  buy(item: { id: string; price: number }): boolean;
  equip(category: ShopCategory, itemId: string | null): void;
  resetForRelease(): void;
}

const NOTHING_EQUIPPED: Record<ShopCategory, string | null> = {
  look: null,
  background: null,
  pet: null,
};

export const DEFAULT_INVENTORY: InventoryData = { ownedItemIds: [], equipped: NOTHING_EQUIPPED };

const INVENTORY_READERS: Readers<InventoryData> = {
  ownedItemIds: arrayOf(text),
  equipped: objectOf(
    { look: nullableText, background: nullableText, pet: nullableText },
    NOTHING_EQUIPPED,
  ),
};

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
