// The plane figure of an area exercise, fitted into its square: a triangle
// or a trapezium in proportion to its measures, a circle always the same size.
import { round2, type Point } from '../plane';

export interface FormulaSizes {
  size: number;
  margin: number;
  area: number;
  typeSize: number;
}

export function formulaSizes(size: number): FormulaSizes {
  const margin = (46 * size) / 240;
  return {
    size,
    margin,
    area: size - 2 * margin,
    typeSize: Math.max(11, Math.round((15 * size) / 240)),
  };
}

export interface FormulaLabel {
  /** Which measure the label names. */
  measure: 'cao' | 'day' | 'dayLon' | 'dayBe' | 'banKinh' | 'duongKinh';
  at: Point;
  anchor: 'start' | 'middle';
}

export type FormulaOutline =
  { kind: 'polygon'; points: Point[] } | { kind: 'circle'; centre: Point; radius: number };

export interface FormulaDrawing {
  outline: FormulaOutline;
  /** The dashed measure line. */
  dashed: [Point, Point];
  centreDot: Point | null;
  labels: FormulaLabel[];
}

/** Positive measures of the figure; the others are null. */
export interface FormulaMeasures {
  day: number | null;
  cao: number | null;
  dayLon: number | null;
  dayBe: number | null;
  banKinh: number | null;
  duongKinh: number | null;
}

/** The drawing, or null when a measure it needs is missing, zero or unreadable. */
export function formulaDrawing(
  shape: string,
  m: FormulaMeasures,
  sizes: FormulaSizes,
): FormulaDrawing | null {
  const { size: s, margin, area, typeSize } = sizes;
  const mid = s / 2;
  if (shape === 'tam_giac' || shape === 'hinh_thang') {
    const base = shape === 'tam_giac' ? m.day : m.dayLon;
    if (base === null || m.cao === null) return null;
    if (shape === 'hinh_thang' && m.dayBe === null) return null;
    const k = Math.min(area / base, area / m.cao);
    const w = round2(base * k);
    const h = round2(m.cao * k);
    const bottom = round2(margin + h);
    const baseLabel: FormulaLabel = {
      measure: shape === 'tam_giac' ? 'day' : 'dayLon',
      at: { x: mid, y: round2(bottom + typeSize + 6) },
      anchor: 'middle',
    };
    const heightLabel: FormulaLabel = {
      measure: 'cao',
      at: { x: mid + 8, y: round2(margin + h / 2) },
      anchor: 'start',
    };
    const lower = [
      { x: round2(mid + w / 2), y: bottom },
      { x: round2(mid - w / 2), y: bottom },
    ];
    if (shape === 'tam_giac') {
      return {
        outline: { kind: 'polygon', points: [{ x: mid, y: margin }, ...lower] },
        dashed: [
          { x: mid, y: margin },
          { x: mid, y: bottom },
        ],
        centreDot: null,
        labels: [heightLabel, baseLabel],
      };
    }
    const top = round2(((m.dayBe ?? 0) * k) / 2);
    return {
      outline: {
        kind: 'polygon',
        points: [
          { x: round2(mid - top), y: margin },
          { x: round2(mid + top), y: margin },
          ...lower,
        ],
      },
      dashed: [
        { x: mid, y: margin },
        { x: mid, y: bottom },
      ],
      centreDot: null,
      labels: [
        heightLabel,
        { measure: 'dayBe', at: { x: mid, y: round2(margin - 8) }, anchor: 'middle' },
        baseLabel,
      ],
    };
  }
  if (m.banKinh === null && m.duongKinh === null) return null;
  const radius = area / 2;
  const centre = { x: mid, y: mid };
  return {
    outline: { kind: 'circle', centre, radius },
    dashed: [centre, { x: mid + radius, y: mid }],
    centreDot: centre,
    labels: [
      {
        measure: m.banKinh !== null ? 'banKinh' : 'duongKinh',
        at: { x: round2(mid + radius / 2), y: mid - 8 },
        anchor: 'middle',
      },
    ],
  };
}
