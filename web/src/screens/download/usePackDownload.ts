// Opening (catalog, cache listing, loading of cached packs), run again on
// request after a failure; progress events; and "Tải tất cả": one pack at a
// time, stopping at the first failure.
import { useCallback, useEffect, useRef, useState } from 'react';
import { listen } from '../../bridge';
import type { PackCatalogEntry } from '../../bridge/commandTypes';
import {
  cachedPacksStatus,
  downloadPackCmd,
  fetchPackCatalog,
  loadDownloadedPack,
} from '../../bridge/commands';
import { forgetHeldLessons } from '../../content/heldLessonsCache';
import { allAnswered } from '../../lib/allAnswered';
import { errorText } from '../../lib/errorText';
import {
  INITIAL_DOWNLOAD_STATE,
  opened,
  percentOf,
  statusOf,
  withProgress,
  withStatus,
  type DownloadProgressPayload,
  type PackDownloadState,
} from './packDownloadState';

/**
 * How long a retry shows it is trying at least: offline, the answer comes at
 * once, and a button back as it was would look as if the press did nothing.
 */
export const RETRY_SHOWN_MS = 1000;

const retryShown = () => new Promise<void>((resolve) => setTimeout(resolve, RETRY_SHOWN_MS));

/** Loads one cached pack; what the packs hold is asked again afterwards. */
async function loadPack(grade: string): Promise<void> {
  try {
    await loadDownloadedPack({ grade });
  } finally {
    forgetHeldLessons();
  }
}

export function usePackDownload(baseUrl: string) {
  const [state, setState] = useState<PackDownloadState>(INITIAL_DOWNLOAD_STATE);
  const [opening, setOpening] = useState(0);
  const busy = useRef(false);
  const stateRef = useRef(state);
  useEffect(() => {
    stateRef.current = state;
  });

  useEffect(() => {
    let current = true;
    const update = (change: (s: PackDownloadState) => PackDownloadState) => {
      if (current) setState(change);
    };
    // A retry keeps the screen, its button busy, until the answer is shown.
    const retry = opening > 0;
    if (!retry) update((s) => ({ ...s, loading: true }));
    const shown = retry ? retryShown() : Promise.resolve();
    void (async () => {
      let answer: (s: PackDownloadState) => PackDownloadState;
      let listed: PackCatalogEntry[] | null = null;
      try {
        const [catalog, cached] = await Promise.all([
          fetchPackCatalog({ baseUrl }),
          cachedPacksStatus(),
        ]);
        if (!current) return;
        listed = catalog;
        await allAnswered(
          catalog.filter((e) => cached.includes(e.grade)).map((e) => loadPack(e.grade)),
        );
        answer = (s) => ({ ...opened(s, catalog, cached), openingFailed: false, errorText: null });
      } catch (error) {
        const entries = listed;
        answer = (s) => ({
          ...s,
          entries: entries ?? s.entries,
          openingFailed: true,
          errorText: errorText(error),
        });
      }
      await shown;
      update((s) => ({ ...answer(s), loading: false, retrying: false }));
    })();
    return () => {
      current = false;
    };
  }, [baseUrl, opening]);

  const retryOpening = useCallback(() => {
    setState((s) => ({ ...s, retrying: true }));
    setOpening((n) => n + 1);
  }, []);

  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let gone = false;
    void listen<DownloadProgressPayload>('download-progress', (payload) => {
      setState((s) => withProgress(s, payload.grade, percentOf(payload)));
    }).then((stop) => {
      if (gone) stop();
      else unlisten = stop;
    });
    return () => {
      gone = true;
      unlisten?.();
    };
  }, []);

  /** Every pack not ready, in turn; `retry` for a press on "Thử lại". */
  const downloadAll = useCallback(
    async (retry: boolean) => {
      if (busy.current) return;
      busy.current = true;
      const snapshot = stateRef.current;
      setState((s) => ({ ...s, busy: true, retrying: retry, errorText: null }));
      const shown = retry ? retryShown() : Promise.resolve();
      let failed: { grade: string; text: string } | null = null;
      for (const entry of snapshot.entries.filter((e) => statusOf(snapshot, e.grade) !== 'ready')) {
        setState((s) => withStatus(s, entry.grade, 'downloading'));
        try {
          await downloadPackCmd({ baseUrl, entry });
          await loadPack(entry.grade);
          setState((s) => withProgress(withStatus(s, entry.grade, 'ready'), entry.grade, 100));
        } catch (error) {
          failed = {
            grade: entry.grade,
            text: `Lỗi khi tải "${entry.grade}": ${errorText(error)}`,
          };
          break;
        }
      }
      await shown;
      busy.current = false;
      const failure = failed;
      setState((s) => ({
        ...(failure ? withStatus(s, failure.grade, 'error') : s),
        busy: false,
        retrying: false,
        errorText: failure?.text ?? null,
      }));
    },
    [baseUrl],
  );

  return { state, downloadAll, retryOpening };
}
