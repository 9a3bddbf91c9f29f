import { createElement, type ComponentType } from 'react';
import type { ItemProps } from '../kit/itemProps';
import { answerValues, isAnswerValue } from '../kit/choices';
import { assertNever, type ItemType, type LessonItem } from '../types';
import { ChooseSignItem } from './counting/ChooseSignItem';
import { MatchPairsItem } from './counting/MatchPairsItem';
import { TapBiggerSmallerItem } from './counting/TapBiggerSmallerItem';
import { TapCountItem } from './counting/TapCountItem';
import { BaiToan3DaiLuongItem } from './diagrams/BaiToan3DaiLuongItem';
import { BarModelItem } from './diagrams/BarModelItem';
import { MulArrayItem } from './diagrams/MulArrayItem';
import { SoDoDiemItem } from './diagrams/SoDoDiemItem';
import { TiaSoItem } from './diagrams/TiaSoItem';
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
import { DoDoDaiItem } from './lengths/DoDoDaiItem';
import { SoSanhDoDaiItem } from './lengths/SoSanhDoDaiItem';
import { DocBinhDongItem } from './measures/DocBinhDongItem';
import { DocCanItem } from './measures/DocCanItem';
import { NhietKeItem } from './measures/NhietKeItem';
import { SoDoThoiGianItem } from './measures/SoDoThoiGianItem';
import { SoSanhCanItem } from './measures/SoSanhCanItem';
import { XemGioItem } from './measures/XemGioItem';
import { BieuDoTranhItem } from './moneyAndCharts/BieuDoTranhItem';
import { TienVietNamItem } from './moneyAndCharts/TienVietNamItem';
import { MissingAnswerCard } from './MissingAnswerCard';
import { GhepHinhItem } from './shapesAndTexts/GhepHinhItem';
import { TapShapeItem } from './shapesAndTexts/TapShapeItem';
import { TapTextItem } from './shapesAndTexts/TapTextItem';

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
      return TapShapeItem;
    case 'ghep_hinh':
      return GhepHinhItem;
    case 'xem_gio':
      return XemGioItem;
    case 'tap_text':
      return TapTextItem;
    case 'so_sanh_do_dai':
      return SoSanhDoDaiItem;
    case 'do_do_dai':
      return DoDoDaiItem;
    case 'tia_so':
      return TiaSoItem;
    case 'bar_model':
      return BarModelItem;
    case 'doc_can':
      return DocCanItem;
    case 'doc_binh_dong':
      return DocBinhDongItem;
    case 'so_sanh_can':
      return SoSanhCanItem;
    case 'mul_array':
      return MulArrayItem;
    case 'bieu_do_tranh':
      return BieuDoTranhItem;
    case 'so_do_diem':
      return SoDoDiemItem;
    case 'nhiet_ke':
      return NhietKeItem;
    case 'tien_viet_nam':
      return TienVietNamItem;
    case 'so_do_thoi_gian':
      return SoDoThoiGianItem;
    case 'bai_toan_3_dai_luong':
      return BaiToan3DaiLuongItem;
    default:
      return assertNever(type);
  }
}

/**
 * Types a child can finish without `answer`: their answer follows from other
 * members, or `ANSWERABLE` checks it. Every other type builds its choices
 * from `answer` or always offers it; a valid document may leave it out, and
 * the child could then never finish.
 */
const ANSWER_NOT_NEEDED: ReadonlySet<ItemType> = new Set([
  'tap_bigger',
  'tap_smaller',
  'choose_sign',
  'drag_number',
  'match_pairs',
  'so_sanh_do_dai',
  'do_do_dai',
  'so_sanh_can',
]);

/** The answer of a two-bar or two-scale item is the label of one of them. */
const answerIsOneOfTwo = (item: LessonItem) =>
  answerValues(item.options)
    .slice(0, 2)
    .includes(item.answer as never);

/** Types whose answer is given by a control only when it has a certain form. */
const ANSWERABLE: Partial<Record<ItemType, (item: LessonItem) => boolean>> = {
  do_do_dai: (item) => Number.isInteger(item.group_a),
  so_sanh_do_dai: answerIsOneOfTwo,
  so_sanh_can: answerIsOneOfTwo,
};

/** False when no control of the item can give its answer: skipping it is no answer to score. */
export function canPlay(item: LessonItem): boolean {
  if (!ANSWER_NOT_NEEDED.has(item.type) && !isAnswerValue(item.answer)) return false;
  return ANSWERABLE[item.type]?.(item) ?? true;
}

/** The screen of one item: its renderer, with every property passed through. */
export function ItemRenderer(props: ItemProps) {
  // Picked first, so a type outside the 49 fails loudly even without an answer.
  const renderer = rendererFor(props.item.type);
  return createElement(canPlay(props.item) ? renderer : MissingAnswerCard, props);
}
