import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { storeNoticeText } from './storageNoticeTexts';

const NOW = new Date(2026, 11, 15, 9, 30).getTime();

const putBackAt = (cause: LearnerStorageNotice['cause'], ms: number): LearnerStorageNotice => ({
  id: 'n-1',
  cause,
  restored_from_ms: ms,
  kept_aside_in: null,
});

/** Midday of 1 January of `year`, local time (a year below 100 taken as it is). */
function middayOfNewYear(year: number): number {
  const day = new Date(2000, 0, 1, 12);
  day.setFullYear(year);
  return day.getTime();
}

const WITHOUT_TIME = {
  damaged:
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động gần nhất, vì tệp dữ liệu bị hỏng. Những gì bé học sau lần sao lưu đó có thể không còn nữa.',
  missing:
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động gần nhất, vì không tìm thấy tệp dữ liệu. Những gì bé học sau lần sao lưu đó có thể không còn nữa.',
};

// A time no clock should show (a wrong clock, a file not written by us) still
// tells that the store was put back from a copy, only without the time.
describe.each(['damaged', 'missing'] as const)('a %s store put back', (cause) => {
  test.each([
    ['at the epoch', 0],
    ['before the epoch', -1],
    ['in 1999', new Date(1999, 11, 31, 23, 59).getTime()],
    ['in year 0', middayOfNewYear(0)],
    ['in year 10000', middayOfNewYear(10000)],
    // The largest and smallest int64, as JSON.parse reads them.
    ['past what a date holds', 2 ** 63],
    ['before what a date holds', -(2 ** 63)],
    ['as NaN', Number.NaN],
  ])('%s: told without a time', (_, ms) => {
    const { lead } = storeNoticeText(putBackAt(cause, ms), NOW);
    expect(lead).toBe(WITHOUT_TIME[cause]);
  });

  test.each([
    ['the first moment of 2000', new Date(2000, 0, 1, 0, 0).getTime(), 'lúc 00:00, 01/01/2000'],
    [
      'the last moment of 9999',
      new Date(9999, 11, 31, 23, 59, 59, 999).getTime(),
      'gần nhất (đồng hồ của máy lúc đó chỉ 23:59, 31/12/9999)',
    ],
  ])('%s: told with its time', (_, ms, told) => {
    expect(storeNoticeText(putBackAt(cause, ms), NOW).lead).toContain(told);
  });
});
