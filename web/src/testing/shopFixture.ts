// A small shop catalog served through a stubbed fetch, for the reward screens.
import type { ShopItem } from '../content/shopCatalog';

export const SHOP_ITEMS: ShopItem[] = [
  { id: 'mu', name: 'Mũ', price: 50, category: 'look' },
  { id: 'khan', name: 'Khăn', price: 51, category: 'look' },
  { id: 'troi', name: 'Bầu trời', price: 10, category: 'background' },
  { id: 'ga', name: 'Gà con', price: 5, category: 'pet' },
];

/** Serves `body` as "shop.json" (other URLs 404); answers the URLs fetched. */
export function serveShopCatalog(body: unknown = SHOP_ITEMS, status = 200): string[] {
  const fetched: string[] = [];
  vi.stubGlobal('fetch', async (url: string) => {
    fetched.push(url);
    return url.includes('/shop.json?')
      ? new Response(JSON.stringify(body), { status })
      : new Response('', { status: 404 });
  });
  return fetched;
}
