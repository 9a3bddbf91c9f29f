// @vitest-environment node
import { chipTextSize, isWrittenOut, parseColumnPrompt } from './parseColumnPrompt';

describe('parseColumnPrompt', () => {
  it.each([
    ['125 + 37 = ?', { left: '125', op: '+', right: '37' }],
    [' 125 ÷ 5=? ', { left: '125', op: ':', right: '5' }],
    ['12 X 345 = ?', { left: '12', op: 'x', right: '345' }],
    ['12 × 3 = ?', { left: '12', op: 'x', right: '3' }],
    ['125 + 37 = ? cm', null],
    ['1,5 + 2 = ?', null],
    ['12 + 3 + 4 = ?', null],
  ])('%j', (prompt, expected) => {
    expect(parseColumnPrompt(prompt)).toEqual(expected);
  });

  it('writes out only numbers of three digits or more', () => {
    expect(isWrittenOut(parseColumnPrompt('12 + 3 = ?'))).toBe(false);
    expect(isWrittenOut(parseColumnPrompt('12 x 345 = ?'))).toBe(true);
  });
});

describe('chipTextSize', () => {
  it.each([
    ['1.234', '1.5rem', '1.25rem'],
    ['1.234', '1.875rem', '1.5rem'],
    ['99', '1.875rem', '1.875rem'],
    ['1.234.567', '1.5rem', '1.125rem'],
  ] as const)('%s at %s', (text, base, expected) => {
    expect(chipTextSize(text, base)).toBe(expected);
  });
});
