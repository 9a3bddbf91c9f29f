// @vitest-environment node
import { pieSectorPath } from './pie';

const centre = { x: 80, y: 80 };

describe('pieSectorPath', () => {
  it.each([
    [0, 4, 'M 80 80 L 80 4 A 76 76 0 0 1 156 80 Z'],
    [3, 4, 'M 80 80 L 4 80 A 76 76 0 0 1 80 4 Z'],
    [0, 2, 'M 80 80 L 80 4 A 76 76 0 0 1 80 156 Z'],
    [1, 12, 'M 80 80 L 118 14.18 A 76 76 0 0 1 145.82 42 Z'],
  ])('sector %i of %i runs clockwise from 12 o’clock: %s', (i, total, path) => {
    expect(pieSectorPath(i, total, centre, 76)).toBe(path);
  });
});
