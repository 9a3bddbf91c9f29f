// Asks the host whether the learner's saves reach the disk: at start, every
// 30 s, and shortly after each burst of store writes (never once per write).
// A host that does not know the command (an older one) answers with a
// rejection, which is no news: nothing is shown.
import { useEffect } from 'react';
import { learnerStorageStatus } from '../bridge/commands';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';
import type { StorageWatch } from '../stores/storageWatch';

export const STATUS_CHECK_EVERY_MS = 30_000;
export const STATUS_CHECK_AFTER_WRITES_MS = 1_500;

export function useStorageStatusChecks(watch: StorageWatch = browserStoreDeps.watch): void {
  useEffect(() => {
    let stopped = false;
    let asking = false;
    let askAgain = false;
    const check = () => {
      if (asking) {
        askAgain = true;
        return;
      }
      asking = true;
      learnerStorageStatus()
        .then(
          (answer) => {
            if (!stopped) useStorageStatusStore.getState().apply(answer);
          },
          () => undefined,
        )
        .finally(() => {
          asking = false;
          if (askAgain && !stopped) {
            askAgain = false;
            check();
          }
        });
    };
    check();
    const every = setInterval(check, STATUS_CHECK_EVERY_MS);
    let afterWrites: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = watch.subscribe((now, before) => {
      if (now.writes === before.writes) return;
      clearTimeout(afterWrites);
      afterWrites = setTimeout(check, STATUS_CHECK_AFTER_WRITES_MS);
    });
    return () => {
      stopped = true;
      clearInterval(every);
      clearTimeout(afterWrites);
      unsubscribe();
    };
  }, [watch]);
}
