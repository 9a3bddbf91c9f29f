// The main area's automatic scroll to the first unfinished lesson, and the
// visibility of the scroll-to-top button.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { Grade } from '../../content/curriculum';
import { useProgressStore } from '../../stores/progressStore';
import { firstScrollTop, type Extent } from './firstScroll';
import { dailyQuestStanding, firstOpenLesson } from './homeRules';

export const AUTO_SCROLL_DELAY_MS = 50;
export const SCROLL_TOP_THRESHOLD_PX = 400;

/** Where `element` lies in the scrolled content of `area`. */
function extentIn(area: HTMLElement, element: HTMLElement): Extent {
  const offset = area.scrollTop - area.getBoundingClientRect().top;
  const { top, bottom } = element.getBoundingClientRect();
  return { top: top + offset, bottom: bottom + offset };
}

/**
 * `main` is the scrolling area, below any banner; `cards` holds the cards
 * above the map, which the automatic scroll keeps whole.
 */
export function useHomeScrolling(
  main: RefObject<HTMLElement | null>,
  cards: RefObject<HTMLElement | null>,
  grade: Grade,
) {
  const buttons = useRef(new Map<string, HTMLButtonElement>());
  const [showTop, setShowTop] = useState(false);

  const registerButton = useCallback((id: string, el: HTMLButtonElement | null) => {
    if (el) buttons.current.set(id, el);
    else buttons.current.delete(id);
  }, []);

  useEffect(() => {
    const target = firstOpenLesson(useProgressStore.getState().lessons, grade);
    if (target === null) return;
    const timer = setTimeout(() => {
      const area = main.current;
      const lesson = buttons.current.get(target);
      if (!area || !lesson || !cards.current) return;
      const progress = useProgressStore.getState();
      const top = firstScrollTop({
        view: area.clientHeight,
        lesson: extentIn(area, lesson),
        cards: extentIn(area, cards.current),
        rewardWaiting: dailyQuestStanding(progress, progress.today()).rewardWaiting,
      });
      area.scrollTo?.({ top, behavior: 'smooth' });
    }, AUTO_SCROLL_DELAY_MS);
    return () => clearTimeout(timer);
  }, [main, cards, grade]);

  const onScroll = useCallback(() => {
    setShowTop((main.current?.scrollTop ?? 0) > SCROLL_TOP_THRESHOLD_PX);
  }, [main]);

  const scrollToTop = useCallback(() => {
    main.current?.scrollTo?.({ top: 0, behavior: 'smooth' });
  }, [main]);

  return { registerButton, showTop, onScroll, scrollToTop };
}
