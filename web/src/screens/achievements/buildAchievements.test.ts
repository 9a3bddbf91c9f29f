// @vitest-environment node
import { ALL_LESSONS, lessonsByGrade } from '../../content/curriculum';
import type { LessonProgress } from '../../stores/progressStore';
import { buildAchievements } from './buildAchievements';

const done = (stars = 3): LessonProgress => ({ completed: true, bestScore: 1, stars });
const records = (ids: readonly { id: string }[], stars = 3) =>
  Object.fromEntries(ids.map((l) => [l.id, done(stars)]));
const unlockedIds = (...args: Parameters<typeof buildAchievements>) =>
  buildAchievements(...args)
    .filter((b) => b.unlocked)
    .map((b) => b.id);

test('82 badges in order, all locked without progress', () => {
  const badges = buildAchievements({}, 0, 0, 0);
  expect(badges).toHaveLength(82);
  expect(badges.some((b) => b.unlocked)).toBe(false);
  expect(badges.slice(0, 2)).toEqual([
    {
      id: 'topic-g1-1',
      icon: '🏅',
      label: 'Lớp 1 · Xong Chủ đề 1: Các số từ 0 đến 10',
      unlocked: false,
      grade: 1,
    },
    expect.objectContaining({ id: 'topic-g1-2', grade: 1 }),
  ]);
  expect(badges.slice(-13).map((b) => b.id)).toEqual([
    'grade-5',
    'stars-10',
    'stars-30',
    'stars-60',
    'stars-100',
    'streak-3',
    'streak-7',
    'streak-14',
    'streak-30',
    'perfect-5',
    'perfect-10',
    'perfect-20',
    'collector',
  ]);
  expect(badges.find((b) => b.id === 'collector')).toEqual({
    id: 'collector',
    icon: '🎒',
    label: 'Sưu tầm 5 món đồ trong Kho',
    unlocked: false,
  });
});

test('every badge unlocks on full progress', () => {
  const badges = buildAchievements(records(ALL_LESSONS), 1038, 30, 5);
  expect(badges.every((b) => b.unlocked)).toBe(true);
});

test.each([
  // [what, lessons, stars, streak, owned, unlocked]
  ['a grade done', records(lessonsByGrade[2], 2), 0, 0, 0, 'grade-2'],
  ['stars 60', {}, 60, 0, 0, 'stars-10,stars-30,stars-60'],
  ['streak 7', {}, 0, 7, 0, 'streak-3,streak-7'],
  ['a streak fallen back to 1 locks again', {}, 0, 1, 0, ''],
  [
    'perfect counts every stored 3-star record',
    records(['x', 'y', 'z', 'v', 'w'].map((id) => ({ id }))),
    0,
    0,
    0,
    'perfect-5',
  ],
  ['4 items owned', {}, 0, 0, 4, ''],
])('%s', (_, lessons, stars, streak, owned, expected) => {
  const ids = unlockedIds(lessons, stars, streak, owned).filter((id) => !id.startsWith('topic-'));
  expect(ids.join(',')).toBe(expected);
});
