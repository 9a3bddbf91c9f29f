import { SHOP_CATEGORY_ORDER, useShopCatalog } from '../../content/shopCatalog';
import { useInventoryStore } from '../../stores/inventoryStore';
import { ScreenPage } from '../../ui/ScreenPage';
import { CollectionCategory } from './CollectionCategory';

export function CollectionScreen({ onBack }: { onBack: () => void }) {
  const catalog = useShopCatalog();
  const ownedIds = useInventoryStore((s) => s.ownedItemIds);
  const owned = catalog?.filter((item) => ownedIds.includes(item.id)) ?? [];
  return (
    <ScreenPage title="🎒 Kho sưu tập" onBack={onBack}>
      {catalog === null ? (
        <p>Đang tải...</p>
      ) : owned.length === 0 ? (
        <p>Chưa có món đồ nào — ghé Cửa hàng đổi thưởng bằng xu nhé!</p>
      ) : (
        SHOP_CATEGORY_ORDER.map((category) => (
          <CollectionCategory
            key={category}
            category={category}
            items={owned.filter((item) => item.category === category)}
          />
        ))
      )}
    </ScreenPage>
  );
}
