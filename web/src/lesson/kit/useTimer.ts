import { useCallback, useEffect, useMemo, useRef } from 'react';

export interface Timer {
  /** Starts the one-shot timer, replacing one that is still pending. */
  start: (ms: number, run: () => void) => void;
  cancel: () => void;
}

/** A one-shot timer that dies with its component, so a left screen reports nothing. */
export function useTimer(): Timer {
  const pending = useRef<ReturnType<typeof setTimeout> | null>(null);
  const cancel = useCallback(() => {
    if (pending.current !== null) clearTimeout(pending.current);
    pending.current = null;
  }, []);
  useEffect(() => cancel, [cancel]);
  return useMemo(
    () => ({
      start: (ms, run) => {
        cancel();
        pending.current = setTimeout(() => {
          pending.current = null;
          run();
        }, ms);
      },
      cancel,
    }),
    [cancel],
  );
}
