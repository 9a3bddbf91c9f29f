// @vitest-environment node
import { readStory, storyPageDurationMs } from './story';

test.each([
  ['', 1, 10_000],
  ['x'.repeat(48), 1, 10_000],
  ['x'.repeat(120), 1, 16_000],
  ['x'.repeat(120), 1.5, 12_666 + 2 / 3],
  ['x'.repeat(120), 0.75, 19_333 + 1 / 3],
  // UTF-16 code units: "🐇" counts two.
  ['🐇'.repeat(60), 1, 16_000],
])('storyPageDurationMs(%j, %d) = %d', (text, rate, ms) => {
  expect(storyPageDurationMs(text, rate)).toBeCloseTo(ms, 6);
});

test('pages that are not a list count as none; a page without text reads as empty', () => {
  expect(readStory({ id: 'a', pages: 'một trang' }, 0).pages).toEqual([]);
  expect(readStory({ id: 'a', pages: [{ text: 'Một' }, 'Hai', { text: 3 }] }, 0).pages).toEqual([
    'Một',
    '',
    '',
  ]);
});
