// Whether what the child does now will still be there next time.
import { useStore } from 'zustand';
import { isProfileScope, profileScope } from './profileRegistry';
import { useProfileStore } from './profileStore';
import { useStorageStatusStore } from './storageStatusStore';
import { browserStoreDeps } from './storeDeps';

/** A later release wrote a record the active profile or the whole page reads: those stores write nothing. */
export function useReadOnlyRecords(): boolean {
  const activeId = useProfileStore((s) => s.activeProfileId);
  return useStore(browserStoreDeps.watch, (s) =>
    s.newerScopes.some((scope) => !isProfileScope(scope) || scope === profileScope(activeId)),
  );
}

/** Saves reach the disk and no store is held read-only. */
export function useSavesKept(): boolean {
  const readOnly = useReadOnlyRecords();
  const saving = useStorageStatusStore((s) => s.saving);
  return saving === 'ok' && !readOnly;
}
