// @vitest-environment node
import { inGrade, inTopic, readCatalogEntry, topicsOf } from './catalogFilters';

const entries = [
  { id: 1, grade: 1, chu_de: 'Phép cộng' },
  { id: 2, grade: 1, chu_de: 'Đo lường' },
  { id: 3, grade: '3', chu_de: 'Phép cộng' },
  { id: 4, grade: 3, chu_de: 'Hình học' },
  { id: { bad: true }, grade: 1, chu_de: 7 },
].map(readCatalogEntry);

test('grades compare as numbers: the text "3" shows only under every grade', () => {
  expect(inGrade(entries, 'all').map((e) => e.index)).toEqual([0, 1, 2, 3, 4]);
  expect(inGrade(entries, 3).map((e) => e.index)).toEqual([3]);
});

test('topics: distinct, by UTF-16 code units ("Đ" after "P"), never empty', () => {
  expect(topicsOf(inGrade(entries, 1))).toEqual(['Phép cộng', 'Đo lường']);
  expect(inTopic(entries, 'Phép cộng').map((e) => e.index)).toEqual([0, 2]);
  expect(inTopic(entries, null)).toHaveLength(5);
});

test('fields of the wrong type read as empty', () => {
  expect(entries[4]).toEqual({ index: 4, id: '', grade: 1, chu_de: '', title: '' });
});
