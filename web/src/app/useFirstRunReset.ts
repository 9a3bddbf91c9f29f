import { useEffect } from 'react';
import { useInventoryStore } from '../stores/inventoryStore';
import { useProgressStore } from '../stores/progressStore';

/** Clears a profile's progress and purchases once, the first time it is active. */
export function useFirstRunReset(): void {
  const releaseInitialized = useProgressStore((s) => s.releaseInitialized);
  useEffect(() => {
    if (releaseInitialized) return;
    useInventoryStore.getState().resetForRelease();
    useProgressStore.getState().resetForRelease();
  }, [releaseInitialized]);
}
