// Flat nets of the three solids, in their own coordinates.

export interface NetRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface NetDrawing {
  viewBox: string;
  rects: NetRect[];
  circles: { cx: number; cy: number; r: number }[];
}

/** The four side faces in a row, the top above and the bottom below the second. */
export function boxNet(w: number, d: number, h: number): NetRect[] {
  return [
    { x: 0, y: d, width: d, height: h },
    { x: d, y: d, width: w, height: h },
    { x: d + w, y: d, width: d, height: h },
    { x: 2 * d + w, y: d, width: w, height: h },
    { x: d, y: 0, width: w, height: d },
    { x: d, y: d + h, width: w, height: d },
  ];
}

export function netDrawing(shape: string): NetDrawing | null {
  switch (shape) {
    case 'lap_phuong':
      return { viewBox: '-10 -10 220 220', rects: boxNet(50, 50, 50), circles: [] };
    case 'hop_chu_nhat':
      return { viewBox: '-10 -10 290 175', rects: boxNet(70, 45, 55), circles: [] };
    case 'hinh_tru':
      return {
        viewBox: '-15 -71 140 212',
        rects: [{ x: 0, y: 0, width: 110, height: 60 }],
        circles: [
          { cx: 55, cy: -31, r: 25 },
          { cx: 55, cy: 91, r: 25 },
        ],
      };
    default:
      return null;
  }
}
