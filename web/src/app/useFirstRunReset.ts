import { useEffect } from 'react';
import { useInventoryStore } from '../stores/inventoryStore';
import { useProgressStore } from '../stores/progressStore';
import { hasStarted } from '../stores/records/progressRules';

/**
 * Clears a profile's progress and purchases once, the first time it is
 * active. A child who holds either has started, though the stored record's
 * flag says otherwise: only the flag is set, nothing of theirs is cleared.
 */
export function useFirstRunReset(): void {
  const releaseInitialized = useProgressStore((s) => s.releaseInitialized);
  useEffect(() => {
    if (releaseInitialized) return;
    const progress = useProgressStore.getState();
    if (hasStarted(progress, useInventoryStore.getState())) {
      useProgressStore.setState({ releaseInitialized: true });
      return;
    }
    useInventoryStore.getState().resetForRelease();
    progress.resetForRelease();
  }, [releaseInitialized]);
}
