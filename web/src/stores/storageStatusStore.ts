// What the host says about the learner's saves: whether they reach the disk,
// and when a damaged store was put back from a copy. Kept in memory only.
import { create } from 'zustand';
import type { LearnerStorageStatus } from '../bridge/commandTypes';
import { isFiniteNumber } from '../lib/finite';
import { isPlainObject } from './fieldReaders';

export type SavingState = LearnerStorageStatus['saving'];

const SAVING_STATES: readonly unknown[] = ['ok', 'disk_full', 'read_only'];

export interface StorageStatusState {
  saving: SavingState;
  restoredAtMs: number | null;
  /** The family closed the restore notice in this run. */
  restoreNoticeClosed: boolean;
  /** Takes the host's answer; an answer of another form is no news. */
  apply(answer: unknown): void;
  closeRestoreNotice(): void;
}

function readStorageStatus(answer: unknown): LearnerStorageStatus | undefined {
  if (!isPlainObject(answer) || !SAVING_STATES.includes(answer.saving)) return undefined;
  const restored = answer.restored_at_ms;
  if (restored !== null && !isFiniteNumber(restored)) return undefined;
  return { saving: answer.saving as SavingState, restored_at_ms: restored };
}

export const useStorageStatusStore = create<StorageStatusState>()((set) => ({
  saving: 'ok',
  restoredAtMs: null,
  restoreNoticeClosed: false,
  apply: (answer) => {
    const status = readStorageStatus(answer);
    if (status) set({ saving: status.saving, restoredAtMs: status.restored_at_ms });
  },
  closeRestoreNotice: () => set({ restoreNoticeClosed: true }),
}));
