import { shopItemImageUrl } from '../../content/contentUrls';
import { useShopCatalog } from '../../content/shopCatalog';

/** The owned items in catalog order; nothing until the catalog lists one. */
export function OwnedGallery({ ownedIds }: { ownedIds: readonly string[] }) {
  // Its own component: the catalog's arrival redraws the gallery alone.
  const catalog = useShopCatalog();
  const owned = catalog?.filter((item) => ownedIds.includes(item.id)) ?? [];
  if (owned.length === 0) return null;
  return (
    <section className="flex flex-col gap-3 rounded-3xl bg-white p-6 shadow">
      <h2 className="text-xl font-bold">Bộ sưu tập trang phục &amp; đồ dùng</h2>
      <ul className="flex flex-wrap gap-4">
        {owned.map((item) => (
          <li key={item.id} className="flex w-20 flex-col items-center gap-1 text-center">
            <img
              src={shopItemImageUrl(item.id, item.category)}
              alt=""
              className={`h-16 w-16 ${item.category === 'background' ? 'object-cover' : 'object-contain'}`}
            />
            <span className="text-sm">{item.name}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}
