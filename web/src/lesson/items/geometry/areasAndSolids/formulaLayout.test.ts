// @vitest-environment node
import { formulaDrawing, formulaSizes, type FormulaMeasures, type Measure } from './formulaLayout';
import { measureText, positiveMeasure } from './measures';

const none: FormulaMeasures = {
  day: null,
  cao: null,
  dayLon: null,
  dayBe: null,
  banKinh: null,
  duongKinh: null,
};
const written = (measure: Measure) => `${measure} 5 cm`;
const sizeOf = (points: { x: number; y: number }[]) => ({
  width: Math.max(...points.map((p) => p.x)) - Math.min(...points.map((p) => p.x)),
  height: Math.max(...points.map((p) => p.y)) - Math.min(...points.map((p) => p.y)),
});

describe('formulaSizes', () => {
  it.each([
    [240, 46, 148, 15],
    [150, 28.75, 92.5, 11],
  ])('size %i has margin %f, area %f and type %i', (size, margin, area, typeSize) => {
    expect(formulaSizes(size)).toEqual({ size, margin, area, typeSize });
  });
});

describe('formulaDrawing', () => {
  it.each([
    [6, 3, 148, 74],
    [3, 6, 74, 148],
  ])('fills the area in the longer direction: base %i, height %i → %i × %i', (day, cao, w, h) => {
    const drawing = formulaDrawing('tam_giac', { ...none, day, cao }, formulaSizes(240), written)!;
    if (drawing.outline.kind !== 'polygon') throw new Error('a triangle is a polygon');
    expect(sizeOf(drawing.outline.points)).toEqual({ width: w, height: h });
    expect(drawing.outline.points[0]).toEqual({ x: 120, y: 46 });
    expect(drawing.outline.sides).toEqual([null, 'day', null]);
    expect(drawing.labels[1]).toEqual({
      measure: 'day',
      at: { x: 120, y: 46 + h + 21, anchor: 'middle' },
      lines: ['day 5 cm'],
    });
  });

  it('centres both bases of a trapezium, the short one on top, its label above it', () => {
    const drawing = formulaDrawing(
      'hinh_thang',
      { ...none, dayLon: 6, dayBe: 4, cao: 3 },
      formulaSizes(240),
      written,
    )!;
    expect(drawing.outline).toEqual({
      kind: 'polygon',
      points: [
        { x: 70.67, y: 46 },
        { x: 169.33, y: 46 },
        { x: 194, y: 120 },
        { x: 46, y: 120 },
      ],
      sides: ['dayBe', null, 'dayLon', null],
    });
    expect(drawing.labels.map((l) => l.measure)).toEqual(['cao', 'dayLon', 'dayBe']);
    expect(drawing.labels[2]!.at).toEqual({ x: 120, y: 38, anchor: 'middle' });
  });

  it.each([
    [{ banKinh: 5 }, 'banKinh'],
    [{ duongKinh: 10 }, 'duongKinh'],
  ])('labels a circle given by %j with its %s, the same size whatever it is', (given, measure) => {
    const drawing = formulaDrawing('hinh_tron', { ...none, ...given }, formulaSizes(150), written)!;
    expect(drawing.outline).toEqual({ kind: 'circle', centre: { x: 75, y: 75 }, radius: 46.25 });
    expect(drawing.dashed).toEqual([{ from: { x: 75, y: 75 }, to: { x: 121.25, y: 75 } }]);
    expect(drawing.labels.map((l) => [l.measure, l.at.anchor])).toEqual([[measure, 'middle']]);
  });

  it.each([
    ['tam_giac', { day: 4 }],
    ['hinh_thang', { dayLon: 6, cao: 3 }],
    ['hinh_tron', {}],
  ])('leaves out a %s lacking a measure it needs (%j)', (shape, given) => {
    expect(formulaDrawing(shape, { ...none, ...given }, formulaSizes(240), written)).toBeNull();
  });
});

describe('measures', () => {
  it.each([
    [5, '5', 5],
    [5.2, '5.2', 5.2],
    [' 7.5 ', '7.5', 7.5],
    ['4,5', '4,5', null],
    ['   ', null, null],
    [null, null, null],
    [Number.POSITIVE_INFINITY, null, null],
  ])('%j reads as the text %j and the size %j', (value, text, number) => {
    expect(measureText(value)).toBe(text);
    expect(positiveMeasure(value)).toBe(number);
  });

  it('takes only measures above 0 for drawing', () => {
    expect([positiveMeasure('0'), positiveMeasure('-2'), positiveMeasure('2')]).toEqual([
      null,
      null,
      2,
    ]);
  });
});
