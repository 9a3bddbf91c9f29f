import { useCallback, useRef, useState } from 'react';
import type { FeedbackState } from './itemProps';
import { useTimer } from './useTimer';

export const SOLVED_REPORT_DELAY_MS = 900;

export interface AnswerCycle {
  state: FeedbackState;
  solved: boolean;
  /** Judges one answer; false when the item was already solved and the answer is ignored. */
  judge: (right: boolean) => boolean;
  /** Keeps the first judgement without changing the state (a step of a longer answer). */
  noteAttempt: (right: boolean) => void;
  /** Solves the item: "correct", controls locked, `onSolved` 900 ms later. */
  solve: () => void;
  setState: (state: FeedbackState) => void;
}

/** The answer cycle every renderer follows. */
export function useAnswerCycle(onSolved: (firstTryCorrect: boolean) => void): AnswerCycle {
  const [state, setState] = useState<FeedbackState>('idle');
  const [solved, setSolved] = useState(false);
  const solvedNow = useRef(false);
  const firstTry = useRef<boolean | null>(null);
  const report = useTimer();

  const noteAttempt = useCallback((right: boolean) => {
    if (firstTry.current === null) firstTry.current = right;
  }, []);

  const solve = useCallback(() => {
    if (solvedNow.current) return;
    solvedNow.current = true;
    setSolved(true);
    setState('correct');
    report.start(SOLVED_REPORT_DELAY_MS, () => onSolved(firstTry.current ?? true));
  }, [onSolved, report]);

  const judge = useCallback(
    (right: boolean) => {
      if (solvedNow.current) return false;
      noteAttempt(right);
      if (right) solve();
      else setState('wrong');
      return true;
    },
    [noteAttempt, solve],
  );

  return { state, solved, judge, noteAttempt, solve, setState };
}
