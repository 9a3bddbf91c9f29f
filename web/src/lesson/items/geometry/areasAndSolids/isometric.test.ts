// @vitest-environment node
import type { Box, Point } from '../plane';
import { cubeCellWidth, measuredBox, unitCubes } from './isometric';
import { boxNet, netDrawing } from './nets';

const within = (box: Box, p: Point) =>
  p.x >= box.x && p.y >= box.y && p.x <= box.x + box.width && p.y <= box.y + box.height;

describe('unitCubes', () => {
  it.each([
    [[3, 2, 1], 34],
    [[1, 1, 3], 34],
    [[4, 1, 1], 26],
    [[5, 5, 5], 26],
    [[6, 6, 6], 20],
  ])('a block %j has cells %i wide', (dims, cell) => {
    const [a, b, c] = dims as [number, number, number];
    expect(cubeCellWidth(a, b, c)).toBe(cell);
  });

  it('draws the top, front and side faces of every visible cube, inside the box', () => {
    const drawing = unitCubes(6, 6, 6)!;
    const kinds = drawing.faces.map((f) => f.kind);
    expect([
      kinds.filter((k) => k === 'top').length,
      kinds.filter((k) => k === 'front').length,
    ]).toEqual([36, 36]);
    expect(kinds.indexOf('front')).toBe(36);
    expect(kinds.lastIndexOf('side')).toBe(107);
    for (const face of drawing.faces)
      for (const p of face.points) expect(within(drawing.viewBox, p)).toBe(true);
    expect(drawing.viewBox).toEqual({ x: -72, y: -216, width: 144, height: 228 });
  });

  it.each([
    [0, 2, 2],
    [2, Number.NaN, 2],
    [2.5, 1, 1],
  ])('draws nothing for %s × %s × %s', (a, b, c) => {
    expect(unitCubes(a, b, c)).toBeNull();
  });
});

describe('measuredBox', () => {
  it('draws a 10 × 1 × 1 cuboid with the short edges at 0.4 of the long one', () => {
    const box = measuredBox(10, 1, 1, 1)!;
    const [origin, x1, , , , y1] = box.silhouette as [Point, Point, Point, Point, Point, Point];
    expect(Math.hypot(x1.x - origin.x, x1.y - origin.y)).toBeCloseTo(80, 0);
    expect(Math.hypot(y1.x - origin.x, y1.y - origin.y)).toBeCloseTo(32, 0);
  });

  it('outlines a hexagon: the near bottom corner lowest, the far top corner highest', () => {
    const box = measuredBox(4, 3, 2, 1)!;
    const ys = box.silhouette.map((p) => p.y);
    expect(Math.max(...ys)).toBe(ys[0]);
    expect(Math.min(...ys)).toBe(ys[3]);
    const [near, right, , , , left] = box.silhouette as [Point, Point, Point, Point, Point, Point];
    expect(right.x).toBeGreaterThan(near.x);
    expect(left.x).toBeLessThan(near.x);
  });

  it('keeps 46 pixels around the corners and puts the length label 20 under the front edge', () => {
    const box = measuredBox(4, 3, 2, 0.75)!;
    const xs = box.silhouette.map((p) => p.x);
    const ys = box.silhouette.map((p) => p.y);
    expect(box.viewBox.x).toBeCloseTo(Math.min(...xs) - 46);
    expect(box.viewBox.y + box.viewBox.height).toBeCloseTo(Math.max(...ys) + 46);
    expect(box.lengthLabel.y).toBeCloseTo(-0.5 * 60 * 0.5 + 20, 1);
  });

  it('draws nothing when a measure is missing or zero', () => {
    expect(measuredBox(4, 0, 2, 1)).toBeNull();
    expect(measuredBox(Number.NaN, 1, 2, 1)).toBeNull();
  });
});

describe('nets', () => {
  it.each(['lap_phuong', 'hop_chu_nhat', 'hinh_tru'])(
    'the %s net lies inside its view box',
    (shape) => {
      const net = netDrawing(shape)!;
      const [x, y, w, h] = net.viewBox.split(' ').map(Number) as [number, number, number, number];
      const box = { x, y, width: w, height: h };
      for (const r of net.rects) {
        expect(within(box, r) && within(box, { x: r.x + r.width, y: r.y + r.height })).toBe(true);
      }
      for (const c of net.circles) {
        expect(
          within(box, { x: c.cx - c.r, y: c.cy - c.r }) &&
            within(box, { x: c.cx + c.r, y: c.cy + c.r }),
        ).toBe(true);
      }
    },
  );

  it('lays the cube net out as a cross of six 50 × 50 faces', () => {
    expect(boxNet(50, 50, 50).map((r) => `${r.x},${r.y}`)).toEqual([
      '0,50',
      '50,50',
      '100,50',
      '150,50',
      '50,0',
      '50,100',
    ]);
    expect(netDrawing('hinh_cau')).toBeNull();
  });
});
