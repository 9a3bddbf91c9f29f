// What the host says about the learner's saves: whether they reach the disk,
// and a store found damaged or missing at a start that the family has not been told of.
// Kept in memory only; the host keeps the notice until it is marked seen.
import { create } from 'zustand';
import type { LearnerStorageNotice, LearnerStorageStatus } from '../../bridge/commandTypes';
import { isFiniteNumber } from '../../lib/finite';
import { isPlainObject } from '../records/fieldReaders';

export type SavingState = LearnerStorageStatus['saving'];

const SAVING_STATES: readonly unknown[] = ['ok', 'disk_full', 'read_only'];

export interface StorageStatusState {
  saving: SavingState;
  /** Whether the host has told `saving` yet (before, it reads as 'ok'). */
  savingKnown: boolean;
  notice: LearnerStorageNotice | null;
  /** This run's copy of the store could not be taken: the family is told until it is. */
  copyNotTaken: boolean;
  /** Notices the family closed in this run; the host may still answer them until it hears so. */
  seenNoticeIds: readonly string[];
  /** Takes the host's answer; an answer of another form is no news. */
  apply(answer: unknown): void;
  markNoticeSeen(id: string): void;
}

const CAUSES: readonly unknown[] = ['damaged', 'missing'];

function readNotice(value: unknown): LearnerStorageNotice | null | undefined {
  if (value === null) return null;
  if (!isPlainObject(value)) return undefined;
  const { id, cause = 'damaged', restored_from_ms: restoredFromMs } = value;
  const { kept_aside_in: keptAsideIn } = value;
  if (typeof id !== 'string' || !CAUSES.includes(cause)) return undefined;
  if (keptAsideIn !== null && typeof keptAsideIn !== 'string') return undefined;
  if (restoredFromMs !== null && !isFiniteNumber(restoredFromMs)) return undefined;
  return {
    id,
    cause: cause as LearnerStorageNotice['cause'],
    restored_from_ms: restoredFromMs,
    kept_aside_in: keptAsideIn,
  };
}

function readStorageStatus(
  answer: unknown,
): Pick<StorageStatusState, 'saving' | 'notice' | 'copyNotTaken'> | undefined {
  if (!isPlainObject(answer) || !SAVING_STATES.includes(answer.saving)) return undefined;
  const notice = readNotice(answer.notice);
  if (notice === undefined) return undefined;
  return {
    saving: answer.saving as SavingState,
    notice,
    copyNotTaken: answer.copy_not_taken === true,
  };
}

export const useStorageStatusStore = create<StorageStatusState>()((set, get) => ({
  saving: 'ok',
  savingKnown: false,
  notice: null,
  copyNotTaken: false,
  seenNoticeIds: [],
  apply: (answer) => {
    const status = readStorageStatus(answer);
    if (status) set({ ...status, savingKnown: true });
  },
  markNoticeSeen: (id) => set({ seenNoticeIds: [...get().seenNoticeIds, id] }),
}));

/** The host's notice, unless the family closed it in this run. */
export const useUnseenNotice = (): LearnerStorageNotice | null =>
  useStorageStatusStore((s) =>
    s.notice !== null && !s.seenNoticeIds.includes(s.notice.id) ? s.notice : null,
  );
