import { useCallback, useState } from 'react';
import { failureText } from './lessonEdits';

/**
 * One host call at a time with its busy flag and error line: the flag is
 * cleared whatever the outcome, and a failure shows the host's message or the
 * given fallback. `run` answers whether the work succeeded.
 */
export function useCommandRunner() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = useCallback(async (work: () => Promise<unknown>, fallback: string) => {
    setBusy(true);
    setError(null);
    try {
      await work();
      return true;
    } catch (failure) {
      setError(failureText(failure, fallback));
      return false;
    } finally {
      setBusy(false);
    }
  }, []);
  return { busy, error, setError, run };
}
