// Opening (catalog, cache listing, loading of cached packs), run again on
// request after a failure; progress events; and "Tải tất cả": one pack at a
// time, stopping at the first failure.
import { useCallback, useEffect, useRef, useState } from 'react';
import { listen } from '../../bridge';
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
    update((s) => ({ ...s, loading: true, openingFailed: false, errorText: null }));
    void (async () => {
      try {
        const [catalog, cached] = await Promise.all([
          fetchPackCatalog({ baseUrl }),
          cachedPacksStatus(),
        ]);
        if (!current) return;
        update((s) => ({ ...s, entries: catalog }));
        await allAnswered(
          catalog.filter((e) => cached.includes(e.grade)).map((e) => loadPack(e.grade)),
        );
        update((s) => opened(s, catalog, cached));
      } catch (error) {
        update((s) => ({ ...s, openingFailed: true, errorText: errorText(error) }));
      }
      update((s) => ({ ...s, loading: false }));
    })();
    return () => {
      current = false;
    };
  }, [baseUrl, opening]);

  const retryOpening = useCallback(() => setOpening((n) => n + 1), []);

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

  const downloadAll = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    const snapshot = stateRef.current;
    setState((s) => ({ ...s, busy: true, errorText: null }));
    for (const entry of snapshot.entries.filter((e) => statusOf(snapshot, e.grade) !== 'ready')) {
      setState((s) => withStatus(s, entry.grade, 'downloading'));
      try {
        await downloadPackCmd({ baseUrl, entry });
        await loadPack(entry.grade);
        setState((s) => withProgress(withStatus(s, entry.grade, 'ready'), entry.grade, 100));
      } catch (error) {
        setState((s) => ({
          ...withStatus(s, entry.grade, 'error'),
          errorText: `Lỗi khi tải "${entry.grade}": ${errorText(error)}`,
        }));
        break;
      }
    }
    busy.current = false;
    setState((s) => ({ ...s, busy: false }));
  }, [baseUrl]);

  return { state, downloadAll, retryOpening };
}
