import { useEffect, useRef, useState } from 'react';
import { shopItemImageUrl } from '../../content/contentUrls';
import type { ShopItem } from '../../content/shopCatalog';
import { formatNumber } from '../../lib/digitGroups';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProgressStore } from '../../stores/progressStore';
import { themeColor, themeDeepColor, themeTextFill } from '../../styles/themeColors';

export const JUST_BOUGHT_MS = 1200;

export function ShopItemCard({ item }: { item: ShopItem }) {
  const owned = useInventoryStore((s) => s.ownedItemIds.includes(item.id));
  const coins = useProgressStore((s) => s.coins);
  const [justBought, setJustBought] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // The just-bought state ends with the card.
  useEffect(() => () => clearTimeout(timer.current), []);

  const affordable = coins >= item.price;
  const disabled = owned || !affordable;
  const outOfReach = !owned && !affordable;
  const buy = () => {
    if (disabled || !useInventoryStore.getState().buy(item)) return;
    setJustBought(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setJustBought(false), JUST_BOUGHT_MS);
  };
  const label = justBought ? '🎉 Đổi xong!' : owned ? '✓ Đã có' : `🪙 ${formatNumber(item.price)}`;

  return (
    <article
      data-testid={`shop-item-${item.id}`}
      className="flex flex-col items-center gap-2 rounded-2xl bg-white p-3 shadow"
    >
      <div
        className="flex h-28 w-28 items-center justify-center overflow-hidden rounded-xl"
        style={{ background: themeColor.paperMuted }}
      >
        <img
          src={shopItemImageUrl(item.id, item.category)}
          alt={item.name}
          className={`h-full w-full ${item.category === 'background' ? 'object-cover' : 'object-contain'}`}
        />
      </div>
      <p className="text-center font-bold">{item.name}</p>
      {/* Not faded when it cannot be bought: the owned mark and a price out of
          reach still read (greyed, the line under it says why). */}
      <button
        type="button"
        disabled={disabled}
        onClick={buy}
        className="w-full rounded-xl px-3 font-bold shadow"
        style={
          owned
            ? themeTextFill.mint
            : affordable
              ? themeTextFill.sun
              : { background: themeColor.paperMuted, color: themeColor.ink }
        }
      >
        {label}
      </button>
      {/* Its place is kept on every card: a purchase that leaves another item
          out of reach grows no card, so nothing below it moves. */}
      <p
        className="text-sm"
        style={{ color: themeDeepColor.coral, visibility: outOfReach ? undefined : 'hidden' }}
      >
        Chưa đủ xu
      </p>
    </article>
  );
}
