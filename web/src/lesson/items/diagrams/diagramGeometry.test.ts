// @vitest-environment node
import { barColours, pointPositions, segmentBarWidth, segmentShares } from './diagramGeometry';

const round = (list: number[]) => list.map((x) => Math.round(x * 10) / 10);

describe('segmentShares and point positions', () => {
  it.each([
    [
      [7, 5],
      [30, 181.7, 290],
    ],
    [
      [1, 1, 1],
      [30, 116.7, 203.3, 290],
    ],
    [
      [1, 99],
      [30, 64.2, 290],
    ],
    [
      [0, 0],
      [30, 160, 290],
    ],
    [
      [-2, 4],
      [30, 48.1, 290],
    ],
  ])('ratios %j put the points at %j', (ratios, xs) => {
    expect(round(pointPositions(segmentShares(ratios)))).toEqual(xs);
  });

  it('keeps the shares adding up to 1', () => {
    expect(segmentShares([1, 99]).reduce((s, x) => s + x)).toBeCloseTo(1, 12);
    expect(segmentShares([])).toEqual([]);
  });
});

describe('segmentBarWidth', () => {
  it.each([
    [13, 13, 260],
    [8, 13, 183.1],
    [5, 13, 136.9],
    [0, 13, 60],
    [-4, 13, 60],
    [5, 0, 60],
    [Number.NaN, 13, 60],
  ])('%s of %s is %s pixels', (value, max, width) => {
    expect(Math.round(segmentBarWidth(value, max) * 10) / 10).toBe(width);
  });
});

describe('barColours', () => {
  it.each([
    ['Cây xanh lá', 'Hoa đỏ', ['mint', 'coral']],
    ['Bóng XANH', 'Bóng vàng', ['sky', 'sun']],
    ['Quả xanhlá', 'Quả tím', ['mint', 'violet']],
    ['Hoa đỏ', 'Quả đỏ', ['coral', 'sky']],
    ['Bạn An', 'Bạn Bình', ['coral', 'sky']],
    ['Hoa đỏ', 'Bạn Bình', ['coral', 'sky']],
  ])('%s and %s give %j', (a, b, colours) => {
    expect(barColours(a, b)).toEqual(colours);
  });
});
