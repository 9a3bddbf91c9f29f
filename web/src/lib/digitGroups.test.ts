import { describe, expect, test } from 'vitest';
import { keepDigitGroups } from './digitGroups';

describe('keepDigitGroups', () => {
  test.each([
    ['Các số trong phạm vi 1 000', 'Các số trong phạm vi 1\u00a0000'],
    ['Số 100 000 và 1 000 000', 'Số 100\u00a0000 và 1\u00a0000\u00a0000'],
    ['5 cm và 12 quả', '5 cm và 12 quả'],
    ['Có 3 1000 viên', 'Có 3 1000 viên'],
    ['lớp 2 10 bạn', 'lớp 2 10 bạn'],
    ['1.000 và 2,5', '1.000 và 2,5'],
    ['', ''],
  ])('%j → %j', (text, shown) => {
    expect(keepDigitGroups(text)).toBe(shown);
  });
});
