import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '../lib/errorText';
import { loadCachedPacks, type StartupState } from './startup';

export interface Startup {
  state: StartupState;
  failure: string | null;
  markReady(): void;
  retry(): void;
  openDownloads(): void;
}

export function useStartup(baseUrl: string): Startup {
  const [state, setState] = useState<StartupState>('checking');
  const [failure, setFailure] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);

  // One load per attempt, also under the strict-mode replay of effects.
  const startedAttempt = useRef(-1);
  useEffect(() => {
    if (startedAttempt.current === attempt) return;
    startedAttempt.current = attempt;
    loadCachedPacks(baseUrl).then(setState, (error: unknown) => {
      setFailure(errorText(error));
      setState('error');
    });
  }, [attempt, baseUrl]);

  const leave = useCallback((next: StartupState) => {
    setFailure(null);
    setState(next);
  }, []);

  return {
    state,
    failure,
    markReady: useCallback(() => leave('ready'), [leave]),
    retry: useCallback(() => {
      leave('checking');
      setAttempt((n) => n + 1);
    }, [leave]),
    openDownloads: useCallback(() => leave('downloading'), [leave]),
  };
}
