import {
  SHOP_CATEGORY_LABELS,
  SHOP_CATEGORY_ORDER,
  useShopCatalog,
} from '../../content/shopCatalog';
import { formatNumber } from '../../lib/digitGroups';
import { useProgressStore } from '../../stores/progressStore';
import { BackButton } from '../../ui/BackButton';
import { ShopItemCard } from './ShopItemCard';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface ShopScreenProps {
  onBack: () => void;
  onOpenCollection: () => void;
}

export function ShopScreen({ onBack, onOpenCollection }: ShopScreenProps) {
  const catalog = useShopCatalog();
  const coins = useProgressStore((s) => s.coins);
  return (
    <main
      className="flex min-h-screen-area flex-col gap-6 p-8"
      style={{ background: themeColor.paperMuted }}
    >
      <div className="flex items-center justify-between">
        <BackButton onClick={onBack} label="← Về trang chủ" />
        <span
          data-testid="coins"
          className="rounded-full px-4 py-2 font-bold text-white"
          style={{ background: themeDeepColor.mint }}
        >
          {`🪙 ${formatNumber(coins)}`}
        </span>
      </div>
      <div className="flex items-center justify-between gap-4">
        <h1 className="text-3xl font-bold" style={{ color: themeColor.violet }}>
          🏪 Cửa hàng
        </h1>
        <button
          type="button"
          onClick={onOpenCollection}
          className="rounded-2xl bg-white px-5 font-bold shadow"
        >
          🎒 Kho sưu tập
        </button>
      </div>
      {catalog === null ? (
        <p>Đang tải...</p>
      ) : catalog.length === 0 ? (
        <p>Cửa hàng chưa có món đồ nào. Quay lại sau nhé!</p>
      ) : (
        SHOP_CATEGORY_ORDER.map((category) => {
          const items = catalog.filter((item) => item.category === category);
          if (items.length === 0) return null;
          return (
            <section key={category} className="flex flex-col gap-3">
              <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
                {SHOP_CATEGORY_LABELS[category]}
              </h2>
              <div className="grid gap-4 [grid-template-columns:repeat(auto-fill,minmax(150px,1fr))]">
                {items.map((item) => (
                  <ShopItemCard key={item.id} item={item} />
                ))}
              </div>
            </section>
          );
        })
      )}
    </main>
  );
}
