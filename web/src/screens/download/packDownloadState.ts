// The download screen's state and its transitions.
import type { PackCatalogEntry } from '../../bridge/commandTypes';

export type PackDownloadStatus = 'pending' | 'downloading' | 'ready' | 'error';

export interface DownloadProgressPayload {
  grade: string;
  downloaded: number;
  total: number;
}

export interface PackDownloadState {
  entries: PackCatalogEntry[];
  statuses: Record<string, PackDownloadStatus>;
  progress: Record<string, number>;
  loading: boolean;
  /** The opening run (catalog, cache listing, loading) failed; it can be run again. */
  openingFailed: boolean;
  busy: boolean;
  /** A "Thử lại" press runs and its answer is not yet shown. */
  retrying: boolean;
  errorText: string | null;
}

export const INITIAL_DOWNLOAD_STATE: PackDownloadState = {
  entries: [],
  statuses: {},
  progress: {},
  loading: true,
  openingFailed: false,
  busy: false,
  retrying: false,
  errorText: null,
};

export const statusOf = (state: PackDownloadState, grade: string): PackDownloadStatus =>
  state.statuses[grade] ?? 'pending';

/** Whole percentage, halves upward, capped at 100; 0 when nothing is known. */
export function percentOf({ downloaded, total }: DownloadProgressPayload): number {
  if (!Number.isFinite(downloaded) || !Number.isFinite(total) || total <= 0) return 0;
  return Math.max(0, Math.min(100, Math.round((downloaded / total) * 100)));
}

export const allReady = (state: PackDownloadState): boolean =>
  state.entries.length > 0 && state.entries.every((e) => statusOf(state, e.grade) === 'ready');

/** The screen's one button: what it says, and what a press runs (null: disabled). */
export interface MainButton {
  label: 'Tải tất cả' | 'Đang tải tất cả...' | 'Thử lại' | 'Đang thử lại…';
  press: 'download' | 'reopen' | null;
}

/**
 * After a failure the button offers "Thử lại", as the failure's sentence says:
 * the opening again when it brought no list, else the downloads again, which
 * also mend a cached pack that failed to load.
 */
export function mainButton(state: PackDownloadState): MainButton {
  if (state.retrying) return { label: 'Đang thử lại…', press: null };
  if (state.busy) return { label: 'Đang tải tất cả...', press: null };
  if (state.openingFailed && state.entries.length === 0)
    return { label: 'Thử lại', press: 'reopen' };
  if (state.entries.every((e) => statusOf(state, e.grade) === 'ready'))
    return { label: 'Tải tất cả', press: null };
  return { label: state.errorText ? 'Thử lại' : 'Tải tất cả', press: 'download' };
}

/** After a successful opening: cached packs ready, the others pending. */
export function opened(
  state: PackDownloadState,
  entries: PackCatalogEntry[],
  cached: readonly string[],
): PackDownloadState {
  const statuses: Record<string, PackDownloadStatus> = {};
  const progress: Record<string, number> = {};
  for (const { grade } of entries) {
    statuses[grade] = cached.includes(grade) ? 'ready' : 'pending';
    progress[grade] = cached.includes(grade) ? 100 : 0;
  }
  return { ...state, entries, statuses, progress };
}

export const withStatus = (
  state: PackDownloadState,
  grade: string,
  status: PackDownloadStatus,
): PackDownloadState => ({ ...state, statuses: { ...state.statuses, [grade]: status } });

export const withProgress = (
  state: PackDownloadState,
  grade: string,
  percent: number,
): PackDownloadState => ({ ...state, progress: { ...state.progress, [grade]: percent } });
