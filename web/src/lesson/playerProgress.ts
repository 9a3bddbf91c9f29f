// Where the child is in a lesson, as transitions that return new state.

/** A test item's first-try result; "skipped" when no control could answer it. */
export type TestResult = boolean | 'skipped';

export interface PlayerProgress {
  index: number;
  testResults: readonly TestResult[];
  finished: boolean;
}

export const START: PlayerProgress = { index: 0, testResults: [], finished: false };

/**
 * The screen `from` is done (`testResult` is its first-try result when it is a
 * test item). Only the current screen can advance, and only until the last one
 * finishes the lesson; anything else gives back the same state.
 */
export function completeScreen(
  progress: PlayerProgress,
  screenCount: number,
  from: number,
  testResult: TestResult | null,
): PlayerProgress {
  if (progress.finished || from !== progress.index) return progress;
  const testResults =
    testResult === null ? progress.testResults : [...progress.testResults, testResult];
  const finished = progress.index + 1 >= screenCount;
  return { index: finished ? progress.index : progress.index + 1, testResults, finished };
}

/** The child left early: nothing may advance or finish any more. */
export function leave(progress: PlayerProgress): PlayerProgress {
  return { ...progress, finished: true };
}

/**
 * Share of the answered test items right at the first try; 1 without test
 * items; null when every test item was skipped: nothing was done to score.
 */
export function lessonScore(testResults: readonly TestResult[]): number | null {
  const answered = testResults.filter((r) => r !== 'skipped');
  if (answered.length === 0) return testResults.length === 0 ? 1 : null;
  return answered.filter(Boolean).length / answered.length;
}

export function progressPercent(index: number, screenCount: number): number {
  return Math.round((index / screenCount) * 100);
}
