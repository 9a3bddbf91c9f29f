// @vitest-environment node
import {
  formatDecimal,
  formatDuration,
  formatIntegerText,
  formatNumber,
  formatPercent,
  formatValue,
  groupLongNumbers,
} from './formatNumber';

describe('Vietnamese number formatting', () => {
  it.each([
    [1234567, '1.234.567'],
    [0.5, '0,5'],
    [12, '12'],
    [-1234.5, '-1.234,5'],
    [1.0625, '1,063'],
    [-1.0625, '-1,063'],
    [1.2345, '1,235'],
    [-1.0005, '-1,001'],
    [1.25, '1,25'],
    [3.1000001, '3,1'],
    [-0.0001, '0'],
    [1000, '1.000'],
    [NaN, ''],
    [Infinity, ''],
  ])('formatNumber(%s) = %s', (x, expected) => {
    expect(formatNumber(x)).toBe(expected);
  });

  it.each([
    ['Bé có 12500 đồng và 300 đồng', 'Bé có 12.500 đồng và 300 đồng'],
    ['1234 + 5678', '1.234 + 5.678'],
    ['không có số', 'không có số'],
    ['mã 12345678901234567890', 'mã 12.345.678.901.234.567.890'],
    ['99 999 + 1', '99.999 + 1'],
  ])('groupLongNumbers(%s)', (text, expected) => {
    expect(groupLongNumbers(text)).toBe(expected);
  });

  it.each([
    ['12 345', '12.345'],
    ['-4000', '-4.000'],
    ['12 cm', '12 cm'],
    ['1 000 cm', '1.000 cm'],
    ['', ''],
    ['-0', '0'],
    ['12345678901234567890', '12.345.678.901.234.567.890'],
  ])('formatIntegerText(%j)', (text, expected) => {
    expect(formatIntegerText(text)).toBe(expected);
  });

  it.each([
    ['-1234.50', '-1.234,50'],
    ['.5', '0,5'],
    ['12', '12'],
    [' 1000000.125 ', '1.000.000,125'],
    ['007.50', '7,50'],
    ['98765432109876543210.5', '98.765.432.109.876.543.210,5'],
    [5, '5'],
    [-0.25, '-0,25'],
    // Not a decimal: shown as written, never NaN nor a value made up from a part of it.
    ['12 rưỡi', '12 rưỡi'],
    ['khoảng 1000', 'khoảng 1.000'],
    ['4,5', '4,5'],
    ['1.2.3', '1.2.3'],
    ['12.', '12.'],
    ['-', '-'],
    ['', ''],
    [null, ''],
    [NaN, ''],
  ])('formatDecimal(%j)', (text, expected) => {
    expect(formatDecimal(text)).toBe(expected);
  });

  it.each([
    ['33.33%', '33,33%'],
    ['12.5', '12,5%'],
    ['năm', 'năm%'],
  ])('formatPercent(%j)', (text, expected) => {
    expect(formatPercent(text)).toBe(expected);
  });

  it.each([
    ['1:05:00', '1 giờ 5 phút'],
    ['0:00:00', '0 giây'],
    ['0:0:45', '45 giây'],
    ['2', '2 giờ'],
    ['1200:30', '1.200 giờ 30 phút'],
    [' 0:30:05 ', '30 phút 5 giây'],
    // Missing or empty parts count as 0.
    ['1:', '1 giờ'],
    ['1::30', '1 giờ 30 giây'],
    [':5', '5 phút'],
    ['::', '0 giây'],
    // Not digits joined by ":": shown as written, not "0 giây".
    ['một tiếng rưỡi', 'một tiếng rưỡi'],
    ['1:30 chiều', '1:30 chiều'],
    ['', ''],
    ['1:2:3:4', '1:2:3:4'],
  ])('formatDuration(%j)', (text, expected) => {
    expect(formatDuration(text)).toBe(expected);
  });

  it.each([
    [1200, '1.200'],
    ['20 473', '20.473'],
    ['3:10', '3:10'],
    [null, ''],
  ])('formatValue(%j)', (value, expected) => {
    expect(formatValue(value)).toBe(expected);
  });
});
