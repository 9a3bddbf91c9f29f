// @vitest-environment node
import { completeScreen, leave, lessonScore, progressPercent, START } from './playerProgress';

describe('player progress', () => {
  it('advances only from the current screen and finishes once', () => {
    const second = completeScreen(START, 2, 0, true);
    expect(second).toEqual({ index: 1, testResults: [true], finished: false });
    expect(completeScreen(second, 2, 0, false)).toBe(second);
    const done = completeScreen(second, 2, 1, null);
    expect(done).toEqual({ index: 1, testResults: [true], finished: true });
    expect(completeScreen(done, 2, 1, true)).toBe(done);
    expect(completeScreen(leave(START), 2, 0, true).index).toBe(0);
  });

  it.each([
    [[], 1],
    [[true, false, true, true], 0.75],
    [[false], 0],
    [[true, 'skipped', false, 'skipped'], 0.5],
    [['skipped', 'skipped'], null],
  ] as const)('scores %j as %s', (results, score) => {
    expect(lessonScore(results)).toBe(score);
  });

  it('rounds the track width', () => {
    expect([0, 1, 2].map((i) => progressPercent(i, 3))).toEqual([0, 33, 67]);
  });
});
