import { shopItemImageUrl } from '../../content/contentUrls';
import type { ShopItem } from '../../content/shopCatalog';
import { usePressClock } from '../../ui/presses/usePressClock';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface CollectionTileProps {
  item: ShopItem;
  worn: boolean;
  /** Puts the item on, or takes it off when it is worn. */
  onToggle: () => void;
}

/**
 * One owned item; a press puts it on or takes it off. A press sooner than the
 * wait after the one before (the rest of a double-click or a double tap, two
 * quick Returns) would undo it, so it does nothing; a held key's repeats are
 * the page's gesture guard's.
 */
export function CollectionTile({ item, worn, onToggle }: CollectionTileProps) {
  const soonAfterPress = usePressClock();
  return (
    <button
      type="button"
      aria-pressed={worn}
      onClick={(event) => {
        if (!soonAfterPress(event.nativeEvent)) onToggle();
      }}
      className="flex flex-col items-center gap-1 rounded-2xl bg-white p-2 shadow"
      style={{
        border: `3px solid ${worn ? themeColor.sun : 'transparent'}`,
      }}
    >
      <img
        src={shopItemImageUrl(item.id, item.category)}
        alt=""
        className={`h-20 w-20 ${item.category === 'background' ? 'object-cover' : 'object-contain'}`}
      />
      <span className="font-bold">{item.name}</span>
      {/* The line's place is kept on every tile, so a tile put on grows no
          row and moves no tile below. */}
      <span className="text-sm" style={{ color: themeDeepColor.sun }}>
        {worn ? '✓ Đang dùng' : '\u00a0'}
      </span>
    </button>
  );
}
