import { SHOP_CATEGORY_LABELS, type ShopItem } from '../../content/shopCatalog';
import { useInventoryStore, type ShopCategory } from '../../stores/inventoryStore';
import { CollectionTile } from './CollectionTile';

export interface CollectionCategoryProps {
  category: ShopCategory;
  /** The owned items of this category, in catalog order. */
  items: readonly ShopItem[];
}

/** One item per category is worn; pressing the worn one takes it off. */
export function CollectionCategory({ category, items }: CollectionCategoryProps) {
  const equipped = useInventoryStore((s) => s.equipped[category]);
  const equip = useInventoryStore((s) => s.equip);
  if (items.length === 0) return null;
  return (
    <section className="flex flex-col gap-3" aria-label={SHOP_CATEGORY_LABELS[category]}>
      <div className="flex items-center gap-3">
        <h2 className="text-2xl font-bold">{SHOP_CATEGORY_LABELS[category]}</h2>
        {/* Kept in its place, unseen, while nothing is worn: the heading's
            row keeps its height, so the tiles below stand still. */}
        <button
          type="button"
          onClick={() => equip(category, null)}
          className="rounded-xl bg-white px-3 text-sm font-bold shadow"
          style={equipped === null ? { visibility: 'hidden' } : undefined}
        >
          Bỏ ra
        </button>
      </div>
      <div className="grid gap-3 [grid-template-columns:repeat(auto-fill,minmax(120px,1fr))]">
        {items.map((item) => {
          const worn = item.id === equipped;
          return (
            <CollectionTile
              key={item.id}
              item={item}
              worn={worn}
              onToggle={() => equip(category, worn ? null : item.id)}
            />
          );
        })}
      </div>
    </section>
  );
}
