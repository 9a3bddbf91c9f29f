// The lesson document as the packs carry it (canonical form written by the
// host's validator). The player takes its shape on trust.

export const ITEM_TYPES = [
  'tap_count',
  'tap_bigger',
  'tap_smaller',
  'choose_sign',
  'drag_number',
  'drag_group',
  'match_pairs',
  'tap_shape',
  'ghep_hinh',
  'xem_gio',
  'tap_text',
  'so_sanh_do_dai',
  'do_do_dai',
  'tia_so',
  'doc_can',
  'doc_binh_dong',
  'so_sanh_can',
  'bar_model',
  'mul_array',
  'bieu_do_tranh',
  'phan_so',
  'bien_doi_phan_so',
  'phep_tinh_phan_so',
  'so_do_diem',
  'duong_tron_nhan',
  'goc',
  'tap_goc',
  'quan_he_duong_thang',
  'suy_luan_duong_thang',
  'so_sanh_hinh',
  'tim_x',
  'nhiet_ke',
  'bieu_thuc',
  'bieu_thuc_chu',
  'hinh_luoi',
  'da_giac_canh',
  'tien_viet_nam',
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
  'so_do_thoi_gian',
  'bai_toan_3_dai_luong',
] as const;

export type ItemType = (typeof ITEM_TYPES)[number];

export const SHAPE_IDS = [
  'vuong',
  'tron',
  'tam_giac',
  'chu_nhat',
  'tu_giac',
  'hinh_binh_hanh',
  'hinh_thoi',
  'khoi_lap_phuong',
  'khoi_hop_chu_nhat',
  'khoi_tru',
  'khoi_cau',
  'diem',
  'doan_thang',
  'duong_thang',
  'duong_cong',
  'duong_gap_khuc',
  'ba_diem_thang_hang',
  'ba_diem_khong_thang_hang',
] as const;

export type ShapeId = (typeof SHAPE_IDS)[number];

/** A choice or an answer as the documents hold it; judged by strict equality. */
export type AnswerValue = string | number;

/** Members shared by the item types; each renderer reads its own further members. */
export interface LessonItem {
  type: ItemType;
  audio: string;
  options?: AnswerValue[];
  answer?: AnswerValue;
  image_hint?: string | null;
  prompt?: string;
  svg_key?: string;
  svg_keys?: string[];
  [member: string]: unknown;
}

export interface StepContent {
  audio: string;
  visual: string;
  giai_thich: string;
}

export interface LessonStep {
  loai: string;
  muc_tieu?: string | null;
  cpa?: string | null;
  noi_dung?: StepContent | null;
  so_cau?: number | null;
  dat_toi_thieu?: number | null;
  items: LessonItem[];
}

export interface Lesson {
  lesson_id: string;
  chu_de: number;
  ten_bai: string;
  mach_kien_thuc?: string;
  muc_tieu?: string[];
  tu_vung_moi?: string[];
  yeu_cau_mo_khoa?: { diem_dat_toi_thieu: number; bai_tien_quyet?: string | null };
  phan_thuong?: { sao_toi_da: number; quy_tac: string };
  cac_buoc: LessonStep[];
}

export function isItemType(value: unknown): value is ItemType {
  return (ITEM_TYPES as readonly unknown[]).includes(value);
}

export function assertNever(value: never): never {
  throw new Error(`Loại bài tập không xác định: ${String(value)}`);
}
