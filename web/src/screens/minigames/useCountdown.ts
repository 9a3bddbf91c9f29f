import { useEffect, useLayoutEffect, useRef, useState } from 'react';

/**
 * Seconds left of a countdown ticking every second while `running`: a tick
 * that finds more than 1 left takes one away; the tick that finds 1 or less
 * sets 0, stops, and calls `onZero`. Stopping or unmounting ends the ticks.
 */
export function useCountdown(seconds: number, running: boolean, onZero: () => void): number {
  const [left, setLeft] = useState(seconds);
  const leftRef = useRef(seconds);
  const onZeroRef = useRef(onZero);
  useLayoutEffect(() => {
    onZeroRef.current = onZero;
  });
  useEffect(() => {
    if (!running) return undefined;
    const ticker = setInterval(() => {
      if (leftRef.current > 1) {
        leftRef.current -= 1;
        setLeft(leftRef.current);
        return;
      }
      leftRef.current = 0;
      setLeft(0);
      clearInterval(ticker);
      onZeroRef.current();
    }, 1000);
    return () => clearInterval(ticker);
  }, [running]);
  return left;
}
