// The reader's page and its two timers: the page timer, restarted by every
// page or speed change, and at most one pending advance after a narration
// ends. A turn always goes to the page after the one it was set for, so two
// of them firing together still turn one page.
import { useCallback, useEffect, useRef, useState } from 'react';
import { STORY_TIMING, storyPageDurationMs } from './story';

export interface StoryPaging {
  page: number;
  goTo: (page: number) => void;
  /** Called when the narration of `page` has ended. */
  narrationEnded: (page: number) => void;
}

export function useStoryPaging(pages: readonly string[], speed: number): StoryPaging {
  const last = pages.length - 1;
  const [page, setPage] = useState(0);
  const shownPage = useRef(0);
  const advance = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelAdvance = useCallback(() => {
    if (advance.current !== null) clearTimeout(advance.current);
    advance.current = null;
  }, []);

  const goTo = useCallback(
    (target: number) => {
      cancelAdvance();
      const next = Math.max(0, Math.min(last, target));
      shownPage.current = next;
      setPage(next);
    },
    [cancelAdvance, last],
  );

  // Any page change cancels the pending advance; so does closing the reader.
  useEffect(() => cancelAdvance, [page, cancelAdvance]);

  const text = pages[page] ?? '';
  useEffect(() => {
    if (page >= last) return undefined;
    const timer = setTimeout(() => goTo(page + 1), storyPageDurationMs(text, speed));
    return () => clearTimeout(timer);
  }, [page, last, text, speed, goTo]);

  const narrationEnded = useCallback(
    (ended: number) => {
      if (ended !== shownPage.current || ended >= last) return;
      cancelAdvance();
      advance.current = setTimeout(() => goTo(ended + 1), STORY_TIMING.pauseAfterNarrationMs);
    },
    [cancelAdvance, goTo, last],
  );

  return { page, goTo, narrationEnded };
}
