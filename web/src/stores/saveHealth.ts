// Whether what the child does now will still be there next time.
import { useStore } from 'zustand';
import { isProfileScope, profileScope } from './records/registryRecord';
import { useProfileStore } from './profileStore';
import { useStorageStatusStore } from './keeping/storageStatusStore';
import { browserStoreDeps } from './keeping/storeDeps';
import { hasRefusedTexts, type UnsavedCause } from './keeping/storageWatch';

/** A later release wrote a record the active profile or the whole page reads: those stores write nothing. */
export function useReadOnlyRecords(): boolean {
  const activeId = useProfileStore((s) => s.activeProfileId);
  return useStore(browserStoreDeps.watch, (s) =>
    s.newerScopes.some((scope) => !isProfileScope(scope) || scope === profileScope(activeId)),
  );
}

/**
 * Why saves may not be kept, null when they are: the host's fault while it
 * stands, then a write the page's storage refused, then the last fault until
 * the host confirms every record is on disk.
 */
export function useSaveFault(): UnsavedCause | null {
  const saving = useStorageStatusStore((s) => s.saving);
  const refused = useStore(browserStoreDeps.watch, hasRefusedTexts);
  const unsaved = useStore(browserStoreDeps.watch, (s) => s.unsaved);
  if (saving !== 'ok') return saving;
  return refused ? 'refused' : unsaved;
}

/** What the save banner tells: a save fault, or else this run's copy of the store not taken. */
export type SaveBannerCause = UnsavedCause | 'no_copy';

export function useSaveBannerCause(): SaveBannerCause | null {
  const fault = useSaveFault();
  const copyNotTaken = useStorageStatusStore((s) => s.copyNotTaken);
  return fault ?? (copyNotTaken ? 'no_copy' : null);
}

/** Saves reach the disk, the records are confirmed there, and no store is held read-only. */
export function useSavesKept(): boolean {
  const fault = useSaveFault();
  const readOnly = useReadOnlyRecords();
  return fault === null && !readOnly;
}
