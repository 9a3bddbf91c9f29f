import { themeColor } from '../../styles/themeColors';
import type { ShapeId } from '../types';

const { sky, coral, sun, mint, violet, ink } = themeColor;

/** Theme colours, so the drawings follow the light and dark themes. */
export const SHAPE_COLORS: Readonly<Record<ShapeId, string>> = {
  vuong: sky,
  tron: coral,
  tam_giac: sun,
  chu_nhat: mint,
  tu_giac: violet,
  hinh_binh_hanh: coral,
  hinh_thoi: sun,
  khoi_lap_phuong: violet,
  khoi_hop_chu_nhat: ink,
  khoi_tru: sky,
  khoi_cau: sun,
  diem: ink,
  doan_thang: coral,
  duong_thang: sky,
  duong_cong: violet,
  duong_gap_khuc: mint,
  ba_diem_thang_hang: sun,
  ba_diem_khong_thang_hang: coral,
};

export function shapeColor(id: string): string | undefined {
  return Object.hasOwn(SHAPE_COLORS, id) ? SHAPE_COLORS[id as ShapeId] : undefined;
}
