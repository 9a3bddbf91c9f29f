// The shop's items, from "shop.json" of the packs. Only items the shop can
// offer and the store can sell are kept.
import { useEffect, useRef, useState } from 'react';
import { isFiniteNumber } from '../lib/finite';
import type { ShopCategory } from '../stores/inventoryStore';
import { shopCatalogUrl } from './contentUrls';
import { fetchJsonCatalog } from './fetchJsonCatalog';

export interface ShopItem {
  id: string;
  name: string;
  price: number;
  category: ShopCategory;
}

export const SHOP_CATEGORY_ORDER: readonly ShopCategory[] = ['look', 'background', 'pet'];

export const SHOP_CATEGORY_LABELS: Record<ShopCategory, string> = {
  look: '👕 Trang phục',
  background: '🖼 Phông nền',
  pet: '🐾 Thú cưng',
};

const isCategory = (value: unknown): value is ShopCategory =>
  SHOP_CATEGORY_ORDER.includes(value as ShopCategory);

/**
 * The usable items in catalog order. An element that is not an object, lacks
 * a text id or name, has a price that is not a finite number ≥ 0 (the store
 * would refuse it) or an unknown category is left out.
 */
export function readShopItems(raw: readonly unknown[]): ShopItem[] {
  const items: ShopItem[] = [];
  for (const entry of raw) {
    if (typeof entry !== 'object' || entry === null || Array.isArray(entry)) continue;
    const { id, name, price, category } = entry as Record<string, unknown>;
    if (typeof id !== 'string' || typeof name !== 'string') continue;
    if (!isFiniteNumber(price) || price < 0 || !isCategory(category)) continue;
    items.push({ id, name, price, category });
  }
  return items;
}

/** The catalog, fetched once while the screen is shown; null until it has arrived. */
export function useShopCatalog(): ShopItem[] | null {
  const [items, setItems] = useState<ShopItem[] | null>(null);
  const request = useRef<Promise<ShopItem[]> | null>(null);
  useEffect(() => {
    let shown = true;
    request.current ??= fetchJsonCatalog(shopCatalogUrl()).then(readShopItems);
    void request.current.then((list) => shown && setItems(list));
    return () => {
      shown = false;
    };
  }, []);
  return items;
}
