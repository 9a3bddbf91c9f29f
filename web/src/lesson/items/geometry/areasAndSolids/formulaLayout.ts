// The plane figure of an area exercise, fitted into its square: a triangle
// or a trapezium in proportion to its measures, a circle always the same size.
import { placeHeightLabel } from '../../../../lib/heightLabel';
import {
  circleSegments,
  LINE_EM,
  measureLayouts,
  outlineSegments,
  placeLines,
  type Segment,
  type Spot,
} from '../../../../lib/labelPlacement';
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

export type Measure = 'cao' | 'day' | 'dayLon' | 'dayBe' | 'banKinh' | 'duongKinh';

export interface FormulaLabel {
  /** Which measure the label names. */
  measure: Measure;
  /** The first line's baseline; a second line stands LINE_EM lower. */
  at: Spot;
  lines: string[];
}

export type FormulaOutline =
  | {
      kind: 'polygon';
      points: Point[];
      /** The measure each side (from point i to point i + 1) shows, if any. */
      sides: (Measure | null)[];
    }
  | { kind: 'circle'; centre: Point; radius: number };

export interface FormulaDrawing {
  outline: FormulaOutline;
  /** The dashed measure line, in pieces where a label breaks it. */
  dashed: Segment[];
  /** The measure the dashed line shows. */
  dashedMeasure: Measure;
  centreDot: Point | null;
  labels: FormulaLabel[];
}

/** Positive measures of the figure; the others are null. */
export type FormulaMeasures = Record<Measure, number | null>;

const BESIDE = 8;
// The least room between a label's baseline and the line under it: its
// descent and the clearance kept from any line.
const CLOSE_ABOVE_EM = 0.5;

const boundsOfSquare = (s: number) => ({ left: 0, top: 0, right: s, bottom: s });

/**
 * The circle's label above its dashed radius: centred over the radius first,
 * else nearer the centre, on one line then two, then closer to the radius;
 * the first place clear of the circle and nearest the radius. Else on two
 * lines over the centre, where the circle leaves the most room.
 */
function radiusLabel(
  centre: Point,
  radius: number,
  measure: Measure,
  text: string,
  sizes: FormulaSizes,
): FormulaLabel {
  const { typeSize } = sizes;
  const line: Segment = { from: centre, to: { x: centre.x + radius, y: centre.y } };
  const xs = [radius / 2, (3 * radius) / 8, radius / 4, radius / 8, 0].map((dx) => centre.x + dx);
  const circle = circleSegments(centre, radius);
  const layouts = measureLayouts(text);
  const spotsAbove = (lines: string[], gap: number) =>
    xs.map((x): Spot => ({
      x: round2(x),
      y: round2(centre.y - gap - (lines.length - 1) * LINE_EM * typeSize),
      anchor: 'middle',
    }));
  for (const gap of [BESIDE, CLOSE_ABOVE_EM * typeSize]) {
    for (const lines of layouts) {
      const spots = spotsAbove(lines, gap);
      const at = placeLines(spots, lines, typeSize, circle, boundsOfSquare(sizes.size), [line]);
      if (at) return { measure, at, lines };
    }
  }
  const lines = layouts.at(-1)!;
  return { measure, at: spotsAbove(lines, CLOSE_ABOVE_EM * typeSize).at(-1)!, lines };
}

/**
 * The drawing, or null when a measure it needs is missing, zero or
 * unreadable; `written` gives each measure's label as shown, which decides
 * where it fits.
 */
export function formulaDrawing(
  shape: string,
  m: FormulaMeasures,
  sizes: FormulaSizes,
  written: (measure: Measure) => string,
): FormulaDrawing | null {
  const { size: s, margin, area, typeSize } = sizes;
  const mid = s / 2;
  if (shape === 'tam_giac' || shape === 'hinh_thang') {
    const base = shape === 'tam_giac' ? m.day : m.dayLon;
    if (base === null || m.cao === null) return null;
    if (shape === 'hinh_thang' && m.dayBe === null) return null;
    const baseMeasure: Measure = shape === 'tam_giac' ? 'day' : 'dayLon';
    const k = Math.min(area / base, area / m.cao);
    const w = round2(base * k);
    const h = round2(m.cao * k);
    const bottom = round2(margin + h);
    const lower = [
      { x: round2(mid + w / 2), y: bottom },
      { x: round2(mid - w / 2), y: bottom },
    ];
    const top = round2(((m.dayBe ?? 0) * k) / 2);
    const [points, sides]: [Point[], (Measure | null)[]] =
      shape === 'tam_giac'
        ? [
            [{ x: mid, y: margin }, ...lower],
            [null, baseMeasure, null],
          ]
        : [
            [{ x: round2(mid - top), y: margin }, { x: round2(mid + top), y: margin }, ...lower],
            ['dayBe', null, baseMeasure, null],
          ];
    const height = placeHeightLabel({
      height: { from: { x: mid, y: margin }, to: { x: mid, y: bottom } },
      text: written('cao'),
      size: typeSize,
      others: outlineSegments(points),
      bounds: boundsOfSquare(s),
      gap: BESIDE,
      side: 'right',
      apexOnTop: shape === 'tam_giac',
    });
    const labels: FormulaLabel[] = [
      { measure: 'cao', at: height.at, lines: height.lines },
      {
        measure: baseMeasure,
        at: { x: mid, y: round2(bottom + typeSize + 6), anchor: 'middle' },
        lines: [written(baseMeasure)],
      },
    ];
    if (shape === 'hinh_thang') {
      labels.push({
        measure: 'dayBe',
        at: { x: mid, y: round2(margin - 8), anchor: 'middle' },
        lines: [written('dayBe')],
      });
    }
    return {
      outline: { kind: 'polygon', points, sides },
      dashed: height.pieces,
      dashedMeasure: 'cao',
      centreDot: null,
      labels,
    };
  }
  if (m.banKinh === null && m.duongKinh === null) return null;
  const radius = area / 2;
  const centre = { x: mid, y: mid };
  const measure: Measure = m.banKinh !== null ? 'banKinh' : 'duongKinh';
  return {
    outline: { kind: 'circle', centre, radius },
    dashed: [{ from: centre, to: { x: mid + radius, y: mid } }],
    dashedMeasure: measure,
    centreDot: centre,
    labels: [radiusLabel(centre, radius, measure, written(measure), sizes)],
  };
}
