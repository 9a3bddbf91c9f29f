// @vitest-environment node
import { pointAt, type Box, type Point } from '../plane';
import {
  angleFigureLayout,
  readOpening,
  sharedSmallAngleBox,
  SMALL_ANGLE_FIGURE,
} from './angleLayout';

const labels = { vertex: 'O', first: 'A', second: 'B' };
const inside = (p: Point, box: Box, margin = 0) =>
  p.x - margin >= box.x &&
  p.y - margin >= box.y &&
  p.x + margin <= box.x + box.width &&
  p.y + margin <= box.y + box.height;

describe('angleFigureLayout', () => {
  it('opens 55° without a measure when no opening is given, in the fixed 220 box', () => {
    const layout = angleFigureLayout(null, labels);
    expect(layout).toMatchObject({
      opening: 55,
      degree: null,
      p1: { x: 190, y: 180 },
      p2: { x: 126.04, y: 57.13 },
      viewBox: { x: 0, y: 0, width: 220, height: 220 },
      width: 220,
      height: 220,
    });
    expect(layout.arc).toBe('M 74 180 A 34 34 0 0 0 59.5 152.15');
  });

  it.each([
    [1, { x: 96, y: 179.51 }],
    [90, { x: 79.6, y: 140.4 }],
  ])('puts the measure of %i° on the bisector, 56 from the vertex', (deg, degree) => {
    const layout = angleFigureLayout(deg, labels);
    expect(layout.degree).toEqual(degree);
    expect(layout.viewBox).toEqual({ x: 0, y: 0, width: 220, height: 220 });
  });

  it.each([91, 120, 135, 150, 179, 180])(
    'keeps every point and label of a %i° angle inside its box, drawn 220 wide',
    (deg) => {
      const layout = angleFigureLayout(deg, labels);
      const { viewBox } = layout;
      for (const p of [layout.p1, layout.p2, { x: 40, y: 180 }])
        expect(inside(p, viewBox, 7)).toBe(true);
      for (const p of [layout.vertexLabel, layout.firstLabel, layout.secondLabel, layout.degree!]) {
        expect(inside(p, viewBox, 8)).toBe(true);
      }
      expect(Math.max(layout.width, layout.height)).toBe(220);
      expect(layout.width / layout.height).toBeCloseTo(viewBox.width / viewBox.height);
    },
  );

  it('draws a straight angle as one line through the vertex with the arc over it and the vertex named under it', () => {
    const layout = angleFigureLayout(180, labels);
    expect(layout.p2).toEqual({ x: -110, y: 180 });
    expect(layout.vertexLabel).toEqual({ x: 40, y: 206 });
    expect(layout.arc).toBe('M 74 180 A 34 34 0 0 0 6 180');
    expect(layout.viewBox.y).toBeLessThan(180 - 56 - 8);
  });
});

describe('readOpening', () => {
  it.each([
    [120, 120],
    [360, 360],
    [1e9, null],
    [0, null],
    [-30, null],
    [Number.NaN, null],
    ['90', null],
    [null, null],
  ])('%j gives %j', (value, expected) => {
    expect(readOpening(value)).toBe(expected);
  });
});

describe('small angles', () => {
  it('keeps the fixed 100 box up to 90°', () => {
    expect(sharedSmallAngleBox([30, 60, 90])).toEqual({ x: 0, y: 0, width: 100, height: 100 });
  });

  it('shares one box holding the ends of every ray, obtuse and straight ones too', () => {
    const box = sharedSmallAngleBox([45, 135, 180]);
    const { vertex, ray } = SMALL_ANGLE_FIGURE;
    for (const deg of [0, 45, 135, 180])
      expect(inside(pointAt(vertex, ray, deg), box, 2)).toBe(true);
    expect(box.x).toBeLessThan(vertex.x - ray);
    expect(box.y + box.height).toBeLessThan(100);
  });
});
