// @vitest-environment node
import {
  ALL_LESSONS,
  curriculumByGrade,
  GRADES,
  gradeLessonsOf,
  lessonsByGrade,
  nextLessonId,
} from './curriculum';

test('sizes per grade, topics per strand, and the whole catalog', () => {
  const sizes = GRADES.map((g) => [curriculumByGrade[g].length, lessonsByGrade[g].length]);
  expect(sizes).toEqual([
    [10, 44],
    [14, 75],
    [16, 81],
    [13, 73],
    [12, 73],
  ]);
  expect(ALL_LESSONS).toHaveLength(346);
  const strands = new Map<string, number>();
  for (const g of GRADES)
    for (const t of curriculumByGrade[g])
      strands.set(t.mach_kien_thuc, (strands.get(t.mach_kien_thuc) ?? 0) + 1);
  expect(Object.fromEntries(strands)).toEqual({
    'Số & phép tính': 31,
    'Hình học & đo lường': 21,
    'Thống kê & xác suất': 4,
    'Ôn tập chung': 9,
  });
});

test('ids are unique and each lesson depends on the one before it in its grade', () => {
  expect(new Set(ALL_LESSONS.map((l) => l.id)).size).toBe(346);
  for (const g of GRADES) {
    const lessons = lessonsByGrade[g];
    lessons.forEach((l, i) => {
      expect(l.bai_tien_quyet).toBe(i === 0 ? null : lessons[i - 1]!.id);
      expect(l.diem_dat_toi_thieu).toBe(0.8);
      expect(l.muc_tieu.length).toBeGreaterThanOrEqual(1);
    });
    curriculumByGrade[g].forEach((t, i) => expect(t.chu_de).toBe(i + 1));
  }
});

test('ids follow the numbering, with the one exception g5-7.9', () => {
  for (const g of GRADES)
    for (const t of curriculumByGrade[g])
      t.lessons.forEach((l, i) => {
        const prefix = g === 1 ? '' : `g${g}-`;
        const position = l.id === 'g5-7.9' ? 7 : Number(l.id.split('.')[1]);
        expect(l.id.startsWith(`${prefix}${t.chu_de}.`)).toBe(true);
        expect(position).toBe(i + 1);
      });
});

test('titles as written', () => {
  expect(lessonsByGrade[1][0]).toMatchObject({ id: '1.1', ten_bai: 'Các số 1, 2, 3' });
  expect(curriculumByGrade[5][9]!.ten_chu_de).toBe(
    'Số đo thời gian, vận tốc. Các bài toán liên quan đến chuyển động đều',
  );
  expect(ALL_LESSONS.at(-1)).toMatchObject({ id: 'g5-12.8', ten_bai: 'Ôn tập chung' });
});

test.each([
  ['1.4', '1.5'],
  ['1.8', '2.1'],
  ['10.4', null],
  ['g5-7.6', 'g5-7.9'],
  ['g5-7.9', 'g5-8.1'],
  ['g2-14.8', null],
  ['tutorial-intro', null],
])('the lesson after %s is %s', (id, next) => {
  expect(nextLessonId(id)).toBe(next);
});

test('gradeLessonsOf picks the grade by prefix, grade 1 otherwise', () => {
  expect(gradeLessonsOf('g3-1.1')).toBe(lessonsByGrade[3]);
  expect(gradeLessonsOf('story-x')).toBe(lessonsByGrade[1]);
});
