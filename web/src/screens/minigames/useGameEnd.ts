import { useRef, useState } from 'react';

/**
 * A game's end, run once whichever comes first of the last answer and the
 * last tick: `finish` computes the result (granting coins) only on its first call.
 */
export function useGameEnd<R>() {
  const ended = useRef(false);
  const [result, setResult] = useState<R | null>(null);
  const finish = (settle: () => R) => {
    if (ended.current) return;
    ended.current = true;
    setResult(settle());
  };
  return { ended, result, finish };
}
