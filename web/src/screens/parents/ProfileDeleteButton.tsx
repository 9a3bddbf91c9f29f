import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { clickedByPointer, pressWaitMs } from '../../ui/presses/pressWait';
import { usePressClock } from '../../ui/presses/usePressClock';
import { themeDeepColor } from '../../styles/themeColors';

/** Not asked yet; asked, waiting out a double-click; asked, a new press deletes. */
type Stage = 'idle' | 'settling' | 'armed';

/** How the deleting press was made: the keyboard's place in the list follows it. */
export interface DeletingPress {
  byKeyboard: boolean;
}

/**
 * Deleting a child takes two presses, and the second must be a press of its
 * own: a press before the wait has passed since the first, and a click or
 * tap before it has passed since the one before (the rest of a double-click,
 * a double tap or a slow triple-click), land on the armed button, which
 * stands where the first one was, and delete nothing. Each such click puts
 * the button back to waiting and starts the wait again, so it looks ready
 * only once a click would count. Escape puts it back. One element
 * throughout, so the focus stays on it. A held key's repeats, and what the
 * rest of the deleting press meets once the row has gone, are the page's
 * gesture guard's.
 */
export function ProfileDeleteButton({ onDelete }: { onDelete: (press: DeletingPress) => void }) {
  const [stage, setStage] = useState<Stage>('idle');
  // What a press meets: the stage as it is now, rendered or not yet.
  const current = useRef<Stage>('idle');
  const soonAfterClick = usePressClock();
  // Counts the clicks it waits out: each starts the wait again.
  const [clicksWaitedOut, setClicksWaitedOut] = useState(0);
  const button = useRef<HTMLButtonElement>(null);

  const moveTo = useCallback((next: Stage) => {
    current.current = next;
    setStage(next);
  }, []);

  useEffect(() => {
    if (stage !== 'settling') return;
    const timer = setTimeout(() => moveTo('armed'), pressWaitMs());
    return () => clearTimeout(timer);
  }, [stage, clicksWaitedOut, moveTo]);

  // Escape anywhere the page lets it reach puts the button back; the focus
  // comes to it unless another control holds it.
  useEffect(() => {
    if (stage === 'idle') return;
    const page = button.current!.ownerDocument;
    const onEscape = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      moveTo('idle');
      const focused = page.activeElement;
      if (focused === null || focused === page.body) button.current?.focus();
    };
    page.addEventListener('keydown', onEscape);
    return () => page.removeEventListener('keydown', onEscape);
  }, [stage, moveTo]);

  // The page's own clock, not the engine's click count, tells a new click
  // from the rest of a double-click: the engine counts by the desktop's time,
  // which may be far longer than the wait, or not at all. Each click is taken
  // at the time it was made, so one heard late, after the button armed, is
  // still the rest of the one before. A key's presses stay off this clock.
  const onClick = (event: MouseEvent<HTMLButtonElement>) => {
    const byPointer = clickedByPointer(event.nativeEvent);
    const restOfMultiClick = byPointer && soonAfterClick(event.nativeEvent);
    if (current.current === 'idle') {
      moveTo('settling');
    } else if (current.current === 'armed' && !restOfMultiClick) {
      onDelete({ byKeyboard: !byPointer });
    } else if (byPointer) {
      moveTo('settling');
      setClicksWaitedOut((n) => n + 1);
    }
  };

  const asked = stage !== 'idle';
  return (
    <button
      ref={button}
      type="button"
      aria-disabled={stage === 'settling' || undefined}
      onClick={onClick}
      className={
        asked ? 'rounded-xl px-4 font-bold text-white aria-disabled:opacity-50' : 'px-2 font-bold'
      }
      style={asked ? { background: themeDeepColor.coral } : { color: themeDeepColor.coral }}
    >
      {asked ? 'Bấm lần nữa để xoá hẳn' : '🗑 Xoá hồ sơ'}
    </button>
  );
}
