// @vitest-environment node
import { ITEM_TYPES, type ItemType } from '../types';
import { makeItem } from '../testing/lessonTestKit';
import {
  GRID_ICON_ITEM_TYPES,
  IMAGE_ITEM_TYPES,
  itemImageCount,
  MULTI_ICON_ITEM_TYPES,
} from './mediaTypes';

const members = (set: ReadonlySet<ItemType>) => ITEM_TYPES.filter((type) => set.has(type));

test('the type sets', () => {
  const multiIcon = [
    'tap_text',
    'doc_can',
    'doc_binh_dong',
    'bar_model',
    'quan_he_duong_thang',
    'suy_luan_duong_thang',
    'so_sanh_hinh',
  ];
  expect(members(IMAGE_ITEM_TYPES)).toEqual([
    'tap_count',
    'tap_bigger',
    'tap_smaller',
    'match_pairs',
    ...multiIcon,
  ]);
  expect(members(GRID_ICON_ITEM_TYPES)).toEqual(['mul_array']);
  expect(members(MULTI_ICON_ITEM_TYPES)).toEqual(multiIcon);
});

test.each([
  ['tap_bigger', { options: [3, 5, 8] }, 3],
  ['tap_smaller', { options: [] }, 0],
  ['match_pairs', { pairs: [{}, {}] }, 2],
  ['tap_bigger', {}, null],
  ['tap_count', { options: [1, 2] }, null],
  ['mul_array', { pairs: [{}] }, null],
] as const)('itemImageCount of %s with %j is %s', (type, fields, count) => {
  expect(itemImageCount(makeItem(type, fields as object))).toBe(count);
});
