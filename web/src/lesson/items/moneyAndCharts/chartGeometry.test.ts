// @vitest-environment node
import { barHeights, piePercents, pieSlices } from './chartGeometry';

describe('bar heights', () => {
  it.each([
    [
      [5, 3, 8],
      [100, 60, 160],
    ],
    [
      [1, 200],
      [8, 160],
    ],
    [
      [0, 4],
      [8, 160],
    ],
    [
      [0, 0],
      [8, 8],
    ],
    [
      [-3, 6],
      [8, 160],
    ],
  ])('counts %j give bars %j high', (counts, heights) => {
    expect(barHeights(counts)).toEqual(heights);
  });
});

describe('pie slices', () => {
  const ends = (d: string) =>
    d
      .split(/[ ,]+/)
      .map(Number)
      .filter((n) => !Number.isNaN(n));

  it('cuts 1, 1, 2 into 90, 90 and 180 degrees from the top, clockwise', () => {
    const slices = pieSlices([1, 1, 2]);
    expect(slices.map((s) => s.kind)).toEqual(['path', 'path', 'path']);
    const [first, , third] = slices.map((s) => (s.kind === 'path' ? ends(s.d) : []));
    // From the centre to the end at 3 o'clock, arc back to the top.
    expect(first!.map((n) => Math.round(n))).toEqual([
      100, 100, 190, 100, 90, 90, 0, 0, 0, 100, 10,
    ]);
    // Half the circle: the small-arc flag stays 0, from 6 o'clock … to 12 o'clock.
    expect(third!.slice(2, 4).map(Math.round)).toEqual([100, 10]);
    expect(third![7]).toBe(0);
  });

  it.each([
    ['a category holding the whole total', [0, 5], ['none', 'disc']],
    ['a total of 0', [0, 0], ['none', 'none']],
  ])('draws %s without an arc between equal points', (_, counts, kinds) => {
    expect(pieSlices(counts).map((s) => s.kind)).toEqual(kinds);
  });

  it('sets the large-arc flag above half the circle', () => {
    const [big] = pieSlices([3, 1]);
    expect(big!.kind === 'path' && ends(big!.d)[7]).toBe(1);
  });

  it.each([
    [
      [1, 1, 2],
      [25, 25, 50],
    ],
    [
      [1, 1, 1],
      [33, 33, 33],
    ],
    [
      [1, 7],
      [13, 88],
    ],
    [
      [0, 0],
      [0, 0],
    ],
  ])('labels %j as %j percent', (counts, percents) => {
    expect(piePercents(counts)).toEqual(percents);
  });
});
