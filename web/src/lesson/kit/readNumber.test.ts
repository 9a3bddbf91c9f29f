// @vitest-environment node
import { readNumber } from './readNumber';

describe('readNumber', () => {
  it.each([
    [7, 7],
    [-2.5, -2.5],
    [' 12 ', 12],
    ['0', 0],
    ['', null],
    ['  ', null],
    ['bảy', null],
    [NaN, null],
    [Infinity, null],
    [null, null],
    [undefined, null],
    [[3], null],
  ])('%j reads as %j', (value, expected) => {
    expect(readNumber(value)).toBe(expected);
  });
});
