// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { fitWordsFontSize, wordsFit } from './syllableWrap';

const CARD = { width: 128, height: 128, lineHeight: 1.25 };

describe('fitting words in a card', () => {
  test.each([
    // The sizes the card's rule gives for these labels.
    ['Bốn mươi lăm', 35.9],
    ['Ba mươi nghìn không trăm linh năm', 22],
    ['Bốn mươi lăm nghìn sáu trăm bảy mươi tám', 19.7],
  ])('%s is wrapped at spaces only, in type no larger than its rule', (label, ruled) => {
    const size = fitWordsFontSize(label, CARD, ruled, 10);
    expect(size).toBeLessThanOrEqual(ruled);
    expect(size).toBeGreaterThan(10);
    expect(wordsFit(label, size, CARD)).toBe(true);
  });

  test('keeps the ruled size when the words already fit', () => {
    expect(fitWordsFontSize('Mười', CARD, 40, 10)).toBe(40);
  });

  test('a syllable wider than the card at the smallest type gets the smallest type', () => {
    expect(fitWordsFontSize('x'.repeat(40), CARD, 30, 10)).toBe(10);
  });

  test('more lines than the card holds do not fit', () => {
    expect(wordsFit('a b c d e f g h i j', 40, CARD)).toBe(false);
  });
});
