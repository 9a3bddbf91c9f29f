// The lesson document as the packs carry it (canonical form written by the
// host's validator). The player takes its shape on trust; the item renderers
// still read members through checking readers, as packs can be edited by hand.

import type { ItemMembers, ItemType } from './generated/itemContract';

// The item types and their members are the host's schema's, generated.
export { ITEM_TYPES, SHAPE_IDS } from './generated/itemContract';
export type { AnswerValue, ItemType, ShapeId } from './generated/itemContract';

/** Icons that authoring adds to an item of any type; the host keeps them as they are. */
interface ItemIcons {
  svg_key?: string;
  svg_keys?: string[];
}

type ItemsByType = { [I in ItemMembers as I['type']]: I & ItemIcons };

/** The items of one type (or of any of several types). */
export type ItemOf<T extends ItemType> = ItemsByType[T];

/** One item of a step; narrowing on `type` gives the members of that type. */
export type LessonItem = ItemOf<ItemType>;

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
