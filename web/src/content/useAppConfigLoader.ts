import { useEffect, useRef } from 'react';
import { loadAppConfig } from './appConfig';

/** Starts one load of "app-config.json" each time `enabled` becomes true. */
export function useAppConfigLoader(enabled: boolean): void {
  // Survives the strict-mode replay of effects, so one enabling is one fetch.
  const started = useRef(false);
  useEffect(() => {
    if (!enabled) {
      started.current = false;
      return;
    }
    if (started.current) return;
    started.current = true;
    void loadAppConfig();
  }, [enabled]);
}
