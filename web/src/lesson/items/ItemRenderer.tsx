import { createElement, type ComponentType } from 'react';
import type { ItemProps } from '../kit/itemProps';
import { assertNever, type ItemType, type LessonItem } from '../types';
import { ChooseSignItem } from './counting/ChooseSignItem';
import { MatchPairsItem } from './counting/MatchPairsItem';
import { TapBiggerSmallerItem } from './counting/TapBiggerSmallerItem';
import { TapCountItem } from './counting/TapCountItem';
import { DragGroupItem } from './dragAndDrop/DragGroupItem';
import { DragNumberItem } from './dragAndDrop/DragNumberItem';
import { BieuThucChuItem } from './equationsAndRatios/BieuThucChuItem';
import { BieuThucItem } from './equationsAndRatios/BieuThucItem';
import { GiaTriPhanTramItem } from './equationsAndRatios/GiaTriPhanTramItem';
import { TiSoItem } from './equationsAndRatios/TiSoItem';
import { TiSoPhanTramItem } from './equationsAndRatios/TiSoPhanTramItem';
import { TimHaiSoTuTiSoItem } from './equationsAndRatios/TimHaiSoTuTiSoItem';
import { TimXItem } from './equationsAndRatios/TimXItem';
import { BienDoiPhanSoItem } from './fractionsAndDecimals/BienDoiPhanSoItem';
import { PhanSoItem } from './fractionsAndDecimals/PhanSoItem';
import { PhepTinhPhanSoItem } from './fractionsAndDecimals/PhepTinhPhanSoItem';
import { PhepTinhThapPhanItem } from './fractionsAndDecimals/PhepTinhThapPhanItem';
import { SoThapPhanItem } from './fractionsAndDecimals/SoThapPhanItem';
import { DuongTronNhanItem } from './geometry/angles/DuongTronNhanItem';
import { GocItem } from './geometry/angles/GocItem';
import { QuanHeDuongThangItem } from './geometry/angles/QuanHeDuongThangItem';
import { SuyLuanDuongThangItem } from './geometry/angles/SuyLuanDuongThangItem';
import { TapGocItem } from './geometry/angles/TapGocItem';
import { DemKhoiDonViItem } from './geometry/areasAndSolids/DemKhoiDonViItem';
import { DienTichHinhItem } from './geometry/areasAndSolids/DienTichHinhItem';
import { HinhKhaiTrienItem } from './geometry/areasAndSolids/HinhKhaiTrienItem';
import { TheTichDienTichKhoiItem } from './geometry/areasAndSolids/TheTichDienTichKhoiItem';
import { DaGiacCanhItem } from './geometry/planeFigures/DaGiacCanhItem';
import { HinhLuoiItem } from './geometry/planeFigures/HinhLuoiItem';
import { SoSanhHinhItem } from './geometry/planeFigures/SoSanhHinhItem';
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
    case 'phan_so':
      return PhanSoItem;
    case 'bien_doi_phan_so':
      return BienDoiPhanSoItem;
    case 'phep_tinh_phan_so':
      return PhepTinhPhanSoItem;
    case 'duong_tron_nhan':
      return DuongTronNhanItem;
    case 'goc':
      return GocItem;
    case 'tap_goc':
      return TapGocItem;
    case 'quan_he_duong_thang':
      return QuanHeDuongThangItem;
    case 'suy_luan_duong_thang':
      return SuyLuanDuongThangItem;
    case 'so_sanh_hinh':
      return SoSanhHinhItem;
    case 'tim_x':
      return TimXItem;
    case 'bieu_thuc':
      return BieuThucItem;
    case 'bieu_thuc_chu':
      return BieuThucChuItem;
    case 'hinh_luoi':
      return HinhLuoiItem;
    case 'da_giac_canh':
      return DaGiacCanhItem;
    case 'so_thap_phan':
      return SoThapPhanItem;
    case 'phep_tinh_thap_phan':
      return PhepTinhThapPhanItem;
    case 'dien_tich_hinh':
      return DienTichHinhItem;
    case 'ti_so':
      return TiSoItem;
    case 'ti_so_phan_tram':
      return TiSoPhanTramItem;
    case 'gia_tri_phan_tram':
      return GiaTriPhanTramItem;
    case 'tim_hai_so_tu_ti_so':
      return TimHaiSoTuTiSoItem;
    case 'dem_khoi_don_vi':
      return DemKhoiDonViItem;
    case 'the_tich_dien_tich_khoi':
      return TheTichDienTichKhoiItem;
    case 'hinh_khai_trien':
      return HinhKhaiTrienItem;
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
    case 'so_do_diem':
    case 'nhiet_ke':
    case 'tien_viet_nam':
    case 'so_do_thoi_gian':
    case 'bai_toan_3_dai_luong':
      return PendingItem;
    default:
      return assertNever(type);
  }
}

/** Types whose answer is one of their choices: without it nothing the child taps is right. */
const CHOSEN_ANSWER_TYPES: readonly ItemType[] = [
  'phan_so',
  'bien_doi_phan_so',
  'phep_tinh_phan_so',
  'duong_tron_nhan',
  'goc',
  'tap_goc',
  'quan_he_duong_thang',
  'suy_luan_duong_thang',
  'so_sanh_hinh',
  'tim_x',
  'bieu_thuc',
  'bieu_thuc_chu',
  'hinh_luoi',
  'da_giac_canh',
  'so_thap_phan',
  'phep_tinh_thap_phan',
  'dien_tich_hinh',
  'ti_so',
  'ti_so_phan_tram',
  'gia_tri_phan_tram',
  'tim_hai_so_tu_ti_so',
  'dem_khoi_don_vi',
  'the_tich_dien_tich_khoi',
  'hinh_khai_trien',
];

/**
 * Types whose choices are built from `answer` alone: a valid document may leave
 * it out, and without it the child could never finish the item.
 */
const NEEDS_ANSWER: ReadonlySet<ItemType> = new Set([
  'tap_count',
  'drag_group',
  ...CHOSEN_ANSWER_TYPES,
]);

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
