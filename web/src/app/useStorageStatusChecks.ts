// Asks the host whether the learner's saves reach the disk: at start, every
// 30 s (every 5 s from a fault until the host confirms the records are on
// disk), and shortly after each burst of store writes (never once per write).
// When saving works again after a fault, the records are stored again and
// confirmed (saveRecovery). A host that does not know a command answers with
// a rejection, which is no news.
import { useEffect } from 'react';
import { learnerStorageHolds, learnerStorageStatus } from '../bridge/commands';
import { recoverSaves } from '../stores/keeping/saveRecovery';
import { useStorageStatusStore } from '../stores/keeping/storageStatusStore';
import { browserStoreDeps, type StoreDeps } from '../stores/keeping/storeDeps';

export const STATUS_CHECK_EVERY_MS = 30_000;
export const STATUS_CHECK_DURING_FAULT_MS = 5_000;
export const STATUS_CHECK_AFTER_WRITES_MS = 1_500;

export function useStorageStatusChecks(
  deps: Pick<StoreDeps, 'storage' | 'watch'> = browserStoreDeps,
): void {
  useEffect(() => {
    const { watch } = deps;
    const status = useStorageStatusStore;
    let stopped = false;
    let checking = false;
    let checkAgain = false;
    let next: ReturnType<typeof setTimeout> | undefined;
    let afterWrites: ReturnType<typeof setTimeout> | undefined;
    const pauses = new Set<() => void>();

    const pause = (ms: number) =>
      new Promise<boolean>((resolve) => {
        const end = () => {
          pauses.delete(end);
          clearTimeout(timer);
          resolve(!stopped);
        };
        const timer = setTimeout(end, ms);
        pauses.add(end);
      });

    const faulted = () => status.getState().saving !== 'ok' || watch.getState().unsaved !== null;
    const scheduleNext = () => {
      clearTimeout(next);
      next = setTimeout(check, faulted() ? STATUS_CHECK_DURING_FAULT_MS : STATUS_CHECK_EVERY_MS);
    };

    const ask = async () => {
      const answer = await learnerStorageStatus().catch(() => undefined);
      if (stopped) return;
      status.getState().apply(answer);
      const { saving } = status.getState();
      if (saving !== 'ok') watch.getState().noteFault(saving);
      else if (watch.getState().unsaved !== null) {
        await recoverSaves(deps, { holds: (records) => learnerStorageHolds({ records }), pause });
      }
    };

    function check() {
      if (checking) {
        checkAgain = true;
        return;
      }
      checking = true;
      clearTimeout(next);
      void ask().finally(() => {
        checking = false;
        if (stopped) return;
        if (checkAgain) {
          checkAgain = false;
          check();
        } else scheduleNext();
      });
    }

    check();
    const unsubscribe = watch.subscribe((now, before) => {
      if (now.writes !== before.writes) {
        clearTimeout(afterWrites);
        afterWrites = setTimeout(check, STATUS_CHECK_AFTER_WRITES_MS);
      }
      // A refused write is a fault: check at the fault's pace from now on.
      if (now.unsaved !== null && before.unsaved === null && !checking) scheduleNext();
    });
    return () => {
      stopped = true;
      clearTimeout(next);
      clearTimeout(afterWrites);
      for (const end of [...pauses]) end();
      unsubscribe();
    };
  }, [deps]);
}
