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
import { PendingItem } from './PendingItem';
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
    case 'phan_so':
    case 'bien_doi_phan_so':
    case 'phep_tinh_phan_so':
    case 'duong_tron_nhan':
    case 'goc':
    case 'tap_goc':
    case 'quan_he_duong_thang':
    case 'suy_luan_duong_thang':
    case 'so_sanh_hinh':
    case 'tim_x':
    case 'bieu_thuc':
    case 'bieu_thuc_chu':
    case 'hinh_luoi':
    case 'da_giac_canh':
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
      return PendingItem;
    default:
      return assertNever(type);
  }
}

/**
 * Types whose choices are built from `answer` or always offer it: a valid
 * document may leave it out, and without it the child could never finish.
 */
const NEEDS_ANSWER: ReadonlySet<ItemType> = new Set([
  'tap_count',
  'drag_group',
  'tap_shape',
  'ghep_hinh',
  'xem_gio',
  'tap_text',
  'tia_so',
  'bar_model',
  'doc_can',
  'doc_binh_dong',
  'mul_array',
  'bieu_do_tranh',
  'so_do_diem',
  'nhiet_ke',
  'tien_viet_nam',
  'so_do_thoi_gian',
  'bai_toan_3_dai_luong',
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

/**
 * False when no control of the item can give its answer, or when the item is
 * drawn by the placeholder: skipping it is no answer to score.
 */
export function canPlay(item: LessonItem): boolean {
  if (rendererFor(item.type) === PendingItem) return false;
  if (NEEDS_ANSWER.has(item.type) && !isAnswerValue(item.answer)) return false;
  return ANSWERABLE[item.type]?.(item) ?? true;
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
