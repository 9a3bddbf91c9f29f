// @vitest-environment node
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
    // Years and dates stay as written; other numbers beside them do not.
    ['Năm 2024 có 366 ngày, năm học 2024 - 2025', 'Năm 2024 có 366 ngày, năm học 2024 - 2025'],
    ['Ngày 05/03/2026 và 5-3-2026, tháng 3/2024', 'Ngày 05/03/2026 và 5-3-2026, tháng 3/2024'],
    ['năm 10000 và năm 1 000 đồng', 'năm 10.000 và năm 1.000 đồng'],
    ['1/2000 và chăm 2000', '1/2.000 và chăm 2.000'],
  ])('%j → %j', (text, shown) => {
    expect(keepDigitGroups(text)).toBe(shown);
  });
});

test('groups are joined by "." alone, never a space a line could break at', () => {
  const label = keepDigitGroups('Chủ đề 1: Các số trong phạm vi 1 000 000');
  const number = /[\d.]+$/.exec(label)![0];
  expect(number).toBe('1.000.000');
  expect([...number].filter((c) => !/\d/.test(c))).toEqual(['\u002e', '\u002e']);
  expect(label).not.toMatch(/\d[\s\u00a0\u202f\u2009]\d/);
});
