// @vitest-environment node
import { wrapWords } from './wrapWords';

test.each([
  ['a bb ccc', 4, ['a bb', 'ccc']],
  ['x'.repeat(50), 38, ['x'.repeat(50)]],
  ['short words then ' + 'y'.repeat(10), 12, ['short words', 'then', 'y'.repeat(10)]],
  ['', 38, []],
])('wrapWords(%j, %i)', (text, width, lines) => {
  expect(wrapWords(text, width)).toEqual(lines);
});
