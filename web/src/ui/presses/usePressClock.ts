import { useCallback, useRef } from 'react';
import { pressWaitMs } from './pressWait';

/**
 * One control's clock of presses: answers, for each press it is handed,
 * whether it came sooner than the wait after the one before. Each press is
 * taken at the time it was made (the event's monotonic stamp), however late
 * the page hears of it.
 */
export function usePressClock(): (press: Event) => boolean {
  const lastAt = useRef(-Infinity);
  return useCallback((press: Event) => {
    const soon = press.timeStamp - lastAt.current < pressWaitMs();
    lastAt.current = press.timeStamp;
    return soon;
  }, []);
}
