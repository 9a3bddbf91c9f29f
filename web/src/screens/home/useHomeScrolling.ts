// The main area's automatic scroll to the first unfinished lesson, and the
// visibility of the scroll-to-top button.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { Grade } from '../../content/curriculum';
import { useProgressStore } from '../../stores/progressStore';
import { firstOpenLesson } from './homeRules';

export const AUTO_SCROLL_DELAY_MS = 50;
export const SCROLL_TOP_THRESHOLD_PX = 400;

export function useHomeScrolling(main: RefObject<HTMLElement | null>, grade: Grade) {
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
      buttons.current.get(target)?.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
    }, AUTO_SCROLL_DELAY_MS);
    return () => clearTimeout(timer);
  }, [grade]);

  const onScroll = useCallback(() => {
    setShowTop((main.current?.scrollTop ?? 0) > SCROLL_TOP_THRESHOLD_PX);
  }, [main]);

  const scrollToTop = useCallback(() => {
    main.current?.scrollTo?.({ top: 0, behavior: 'smooth' });
  }, [main]);

  return { registerButton, showTop, onScroll, scrollToTop };
}
