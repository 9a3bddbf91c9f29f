import { describe, expect, test } from 'vitest';
import { keepDigitGroups } from './digitGroups';

describe('keepDigitGroups', () => {
  test.each([
    // Spaced groups, bare runs and groups already dotted all end in one form.
    ['Các số trong phạm vi 1 000', 'Các số trong phạm vi 1.000'],
    ['Số 100 000 và 1 000 000', 'Số 100.000 và 1.000.000'],
    ['Số liền sau của 99 999 là 100000.', 'Số liền sau của 99.999 là 100.000.'],
    ['45678 … 45.687', '45.678 … 45.687'],
    ['giá 12\u00a0000 đồng', 'giá 12.000 đồng'],
    ['-4000 và 1234,5', '-4.000 và 1.234,5'],
    ['10; 100; 1000... hoặc 0,1; 0,001', '10; 100; 1.000... hoặc 0,1; 0,001'],
    // Shorter numbers, decimals and numbers written another way stay.
    ['5 cm và 12 quả', '5 cm và 12 quả'],
    ['lớp 2 10 bạn', 'lớp 2 10 bạn'],
    ['Có 3 1000 viên', 'Có 3 1.000 viên'],
    ['3,14159 và 0,1234', '3,14159 và 0,1234'],
    ['1.000 và 2,5', '1.000 và 2,5'],
    ['1234.5', '1234.5'],
    ['', ''],
  ])('%j → %j', (text, shown) => {
    expect(keepDigitGroups(text)).toBe(shown);
  });
});
