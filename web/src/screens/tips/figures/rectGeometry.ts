// The rectangle of the perimeter and area figures: scaled to fit the inner
// 180 square and centred in the 260 box; k is the length of one unit.
export const BOX = 260;
const INNER = 180;

export interface RectPlacement {
  k: number;
  x0: number;
  y0: number;
  w: number;
  h: number;
}

export function placeRect(width: number, height: number): RectPlacement {
  const k = Math.min(INNER / width, INNER / height);
  const w = width * k;
  const h = height * k;
  return { k, x0: (BOX - w) / 2, y0: (BOX - h) / 2, w, h };
}
