import { createElement, type ComponentType } from 'react';
import type { ItemProps } from '../kit/itemProps';
import { answerValues, isAnswerValue } from '../kit/choices';
import type { ItemOf, ItemType, LessonItem } from '../types';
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

/** The renderer of each item type; a type left out of the table does not compile. */
const RENDERERS: { [T in ItemType]: ComponentType<ItemProps<T>> } = {
  tap_count: TapCountItem,
  tap_bigger: TapBiggerSmallerItem,
  tap_smaller: TapBiggerSmallerItem,
  choose_sign: ChooseSignItem,
  drag_number: DragNumberItem,
  drag_group: DragGroupItem,
  match_pairs: MatchPairsItem,
  tap_shape: TapShapeItem,
  ghep_hinh: GhepHinhItem,
  xem_gio: XemGioItem,
  tap_text: TapTextItem,
  so_sanh_do_dai: SoSanhDoDaiItem,
  do_do_dai: DoDoDaiItem,
  tia_so: TiaSoItem,
  doc_can: DocCanItem,
  doc_binh_dong: DocBinhDongItem,
  so_sanh_can: SoSanhCanItem,
  bar_model: BarModelItem,
  mul_array: MulArrayItem,
  bieu_do_tranh: BieuDoTranhItem,
  phan_so: PhanSoItem,
  bien_doi_phan_so: BienDoiPhanSoItem,
  phep_tinh_phan_so: PhepTinhPhanSoItem,
  so_do_diem: SoDoDiemItem,
  duong_tron_nhan: DuongTronNhanItem,
  goc: GocItem,
  tap_goc: TapGocItem,
  quan_he_duong_thang: QuanHeDuongThangItem,
  suy_luan_duong_thang: SuyLuanDuongThangItem,
  so_sanh_hinh: SoSanhHinhItem,
  tim_x: TimXItem,
  nhiet_ke: NhietKeItem,
  bieu_thuc: BieuThucItem,
  bieu_thuc_chu: BieuThucChuItem,
  hinh_luoi: HinhLuoiItem,
  da_giac_canh: DaGiacCanhItem,
  tien_viet_nam: TienVietNamItem,
  so_thap_phan: SoThapPhanItem,
  phep_tinh_thap_phan: PhepTinhThapPhanItem,
  dien_tich_hinh: DienTichHinhItem,
  ti_so: TiSoItem,
  ti_so_phan_tram: TiSoPhanTramItem,
  gia_tri_phan_tram: GiaTriPhanTramItem,
  tim_hai_so_tu_ti_so: TimHaiSoTuTiSoItem,
  dem_khoi_don_vi: DemKhoiDonViItem,
  the_tich_dien_tich_khoi: TheTichDienTichKhoiItem,
  hinh_khai_trien: HinhKhaiTrienItem,
  so_do_thoi_gian: SoDoThoiGianItem,
  bai_toan_3_dai_luong: BaiToan3DaiLuongItem,
};

/**
 * The renderer of an item type. A type outside the list (only an unchecked
 * document has one) throws, so the render-error boundary shows the
 * lesson-error screen.
 */
export function rendererFor<T extends ItemType>(type: T): ComponentType<ItemProps<T>> {
  // Own members only: "constructor" is no item type.
  return Object.hasOwn(RENDERERS, type) ? RENDERERS[type] : unknownItemType(type);
}

function unknownItemType(type: string): never {
  throw new Error(`Loại bài tập không xác định: ${type}`);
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
const answerIsOneOfTwo = (item: ItemOf<'so_sanh_do_dai' | 'so_sanh_can'>) =>
  answerValues(item.options).slice(0, 2).includes(item.answer);

/** Types whose answer is given by a control only when it has a certain form. */
const ANSWERABLE: { [T in ItemType]?: (item: ItemOf<T>) => boolean } = {
  do_do_dai: (item) => Number.isInteger(item.group_a),
  so_sanh_do_dai: answerIsOneOfTwo,
  so_sanh_can: answerIsOneOfTwo,
};

/** False when no control of the item can give its answer: skipping it is no answer to score. */
export function canPlay(item: LessonItem): boolean {
  const answer = 'answer' in item ? item.answer : undefined;
  if (!ANSWER_NOT_NEEDED.has(item.type) && !isAnswerValue(answer)) return false;
  // The table's entry for the item's type takes that type's items.
  const answerable = ANSWERABLE[item.type] as ((item: LessonItem) => boolean) | undefined;
  return answerable?.(item) ?? true;
}

/** The screen of one item: its renderer, with every property passed through. */
export function ItemRenderer(props: ItemProps) {
  // Picked first, so a type outside the contract fails loudly even without an answer.
  const renderer = rendererFor(props.item.type);
  return createElement(canPlay(props.item) ? renderer : MissingAnswerCard, props);
}
