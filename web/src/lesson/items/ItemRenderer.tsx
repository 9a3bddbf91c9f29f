import { createElement, type ComponentType } from 'react';
import type { ItemProps } from '../kit/itemProps';
import { assertNever, type ItemType, type LessonItem } from '../types';
import { ChooseSignItem } from './counting/ChooseSignItem';
import { MatchPairsItem } from './counting/MatchPairsItem';
import { TapBiggerSmallerItem } from './counting/TapBiggerSmallerItem';
import { TapCountItem } from './counting/TapCountItem';
import { DragGroupItem } from './dragAndDrop/DragGroupItem';
import { DragNumberItem } from './dragAndDrop/DragNumberItem';
import { PendingItem } from './PendingItem';

/**
 * The renderer of each item type. A type outside the 49 reaches assertNever,
 * which throws, so the render-error boundary shows the lesson-error screen.
 */
export function rendererFor(type: ItemType): ComponentType<ItemProps> {
  switch (type) {
    case 'tap_count':
      return TapCountItem;
    case 'tap_bigger':
    case 'tap_smaller':
      return TapBiggerSmallerItem;
    case 'choose_sign':
      return ChooseSignItem;
    case 'drag_number':
      return DragNumberItem;
    case 'drag_group':
      return DragGroupItem;
    case 'match_pairs':
      return MatchPairsItem;
    case 'tap_shape':
    case 'ghep_hinh':
    case 'xem_gio':
    case 'tap_text':
    case 'so_sanh_do_dai':
    case 'do_do_dai':
    case 'tia_so':
    case 'doc_can':
    case 'doc_binh_dong':
    case 'so_sanh_can':
    case 'bar_model':
    case 'mul_array':
    case 'bieu_do_tranh':
    case 'phan_so':
    case 'bien_doi_phan_so':
    case 'phep_tinh_phan_so':
    case 'so_do_diem':
    case 'duong_tron_nhan':
    case 'goc':
    case 'tap_goc':
    case 'quan_he_duong_thang':
    case 'suy_luan_duong_thang':
    case 'so_sanh_hinh':
    case 'tim_x':
    case 'nhiet_ke':
    case 'bieu_thuc':
    case 'bieu_thuc_chu':
    case 'hinh_luoi':
    case 'da_giac_canh':
    case 'tien_viet_nam':
    case 'so_thap_phan':
    case 'phep_tinh_thap_phan':
    case 'dien_tich_hinh':
    case 'ti_so':
    case 'ti_so_phan_tram':
    case 'gia_tri_phan_tram':
    case 'tim_hai_so_tu_ti_so':
    case 'dem_khoi_don_vi':
    case 'the_tich_dien_tich_khoi':
    case 'hinh_khai_trien':
    case 'so_do_thoi_gian':
    case 'bai_toan_3_dai_luong':
      return PendingItem;
    default:
      return assertNever(type);
  }
}

/**
 * Types whose choices are built from `answer` alone: a valid document may leave
 * it out, and without it the child could never finish the item.
 */
const NEEDS_ANSWER: ReadonlySet<ItemType> = new Set(['tap_count', 'drag_group']);

/** False when the item is drawn by the placeholder: skipping it is no answer to score. */
export function canPlay(item: LessonItem): boolean {
  if (rendererFor(item.type) === PendingItem) return false;
  return !NEEDS_ANSWER.has(item.type) || (item.answer !== undefined && item.answer !== null);
}

/** The screen of one item: its renderer, with every property passed through. */
export function ItemRenderer(props: ItemProps) {
  if (canPlay(props.item)) return createElement(rendererFor(props.item.type), props);
  const missingAnswer = rendererFor(props.item.type) !== PendingItem;
  return createElement(PendingItem, {
    ...props,
    note: missingAnswer ? 'Câu hỏi này thiếu đáp án nên chưa làm được.' : undefined,
  });
}
