// @vitest-environment node
import { fitPolygon, polygonModel, sideLabelPlaces } from './polygonLayout';

describe('polygonModel and fitPolygon', () => {
  it('stands the 3-4-5 triangle on its base 3 with the apex straight over P1', () => {
    const [p0, p1, p2] = fitPolygon(polygonModel('tam_giac', [3, 4, 5])!);
    expect(p0!.y).toBe(p1!.y);
    expect(p2!.x).toBe(p1!.x);
    expect(p1!.y - p2!.y).toBeCloseTo((4 / 3) * (p1!.x - p0!.x));
    expect(p1!.y - p2!.y).toBe(148);
  });

  it.each([
    ['chu_nhat', [6, 2, 6, 2], 148, 49.33],
    ['vuong', [5, 5, 5, 5], 148, 148],
  ])('fits %s %j as %f × %f, centred', (shape, lengths, width, height) => {
    const points = fitPolygon(polygonModel(shape, lengths)!);
    const [top, , bottom] = [points[0]!, points[1]!, points[2]!];
    expect(points[1]!.x - top.x).toBeCloseTo(width, 1);
    expect(bottom.y - top.y).toBeCloseTo(height, 1);
    expect((top.y + bottom.y) / 2).toBeCloseTo(120);
  });

  it('draws the same quadrilateral whatever the lengths of a tu_giac', () => {
    expect(polygonModel('tu_giac', [1, 2, 3, 4])).toEqual(polygonModel('tu_giac', [9, 9, 9, 9]));
  });

  it.each([
    ['tam_giac', [3, 4]],
    ['tam_giac', [0, 4, 5]],
    ['chu_nhat', [6, Number.NaN, 6, 2]],
    ['tu_giac', [1, 2, -3, 4]],
  ])('leaves out %s with lengths %j', (shape, lengths) => {
    expect(polygonModel(shape, lengths)).toBeNull();
  });
});

describe('sideLabelPlaces', () => {
  it('puts each label 22 pixels outside its side of a square', () => {
    const square = [
      { x: 0, y: 0 },
      { x: 100, y: 0 },
      { x: 100, y: 100 },
      { x: 0, y: 100 },
    ];
    expect(sideLabelPlaces(square, ['1 m', '1 m', '1 m', '1 m'], 16)).toEqual([
      { x: 50, y: -22 },
      { x: 122, y: 50 },
      { x: 50, y: 122 },
      { x: -22, y: 50 },
    ]);
  });
});
