// The record of a learner's purchases: its defaults and readers, apart from
// the store so a reader can judge it before any store loads.
import { arrayOf, nullableText, objectOf, text, type Readers } from './fieldReaders';

export type ShopCategory = 'look' | 'background' | 'pet';

export interface InventoryData {
  ownedItemIds: string[];
  equipped: Record<ShopCategory, string | null>;
}

export const NOTHING_EQUIPPED: Record<ShopCategory, string | null> = {
  look: null,
  background: null,
  pet: null,
};

export const DEFAULT_INVENTORY: InventoryData = { ownedItemIds: [], equipped: NOTHING_EQUIPPED };

export const INVENTORY_READERS: Readers<InventoryData> = {
  ownedItemIds: arrayOf(text),
  equipped: objectOf(
    { look: nullableText, background: nullableText, pet: nullableText },
    NOTHING_EQUIPPED,
  ),
};
