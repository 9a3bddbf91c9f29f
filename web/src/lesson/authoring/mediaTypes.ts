// Which media an item type takes, as the media editor offers them.
import type { ItemType, LessonItem } from '../types';

/** Types that take a picture, generated or uploaded; explore screens take one too. */
export const IMAGE_ITEM_TYPES: ReadonlySet<ItemType> = new Set<ItemType>([
  'bar_model',
  'doc_can',
  'doc_binh_dong',
  'tap_count',
  'tap_bigger',
  'tap_smaller',
  'match_pairs',
  'tap_text',
  'quan_he_duong_thang',
  'suy_luan_duong_thang',
  'so_sanh_hinh',
]);

/** Types with one icon for every cell of a grid, kept in `svg_key`. */
export const GRID_ICON_ITEM_TYPES: ReadonlySet<ItemType> = new Set<ItemType>(['mul_array']);

/** Types with a row of library icons, kept in `svg_keys`. */
export const MULTI_ICON_ITEM_TYPES: ReadonlySet<ItemType> = new Set<ItemType>([
  'tap_text',
  'bar_model',
  'doc_can',
  'doc_binh_dong',
  'quan_he_duong_thang',
  'suy_luan_duong_thang',
  'so_sanh_hinh',
]);

/** The type that keeps one icon per category, in `categories[i].svg_key`. */
export const CATEGORY_ICON_ITEM_TYPE = 'bieu_do_tranh' satisfies ItemType;

/**
 * The number of pictures of an item with one picture per choice or pair;
 * null for every other item, which has one picture without an index.
 */
export function itemImageCount(item: LessonItem): number | null {
  const list =
    item.type === 'tap_bigger' || item.type === 'tap_smaller'
      ? item.options
      : item.type === 'match_pairs'
        ? item.pairs
        : null;
  return Array.isArray(list) ? list.length : null;
}
