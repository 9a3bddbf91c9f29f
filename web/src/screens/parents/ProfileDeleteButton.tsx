import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
} from 'react';
import { doubleClickMs } from '../../bridge';
import { themeDeepColor } from '../../styles/themeColors';

/** Not asked yet; asked, waiting out a double-click; asked, a new press deletes. */
type Stage = 'idle' | 'settling' | 'armed';

// However short the desktop says a double-click is (a hand-edited 0 among
// them), two clicks closer than this are one double-click: GTK's default.
const SHORTEST_WAIT_MS = 400;

/** How far apart two presses must stand for the second to be a press of its own. */
const pressWaitMs = Math.max(doubleClickMs, SHORTEST_WAIT_MS);

const activates = (key: string) => key === 'Enter' || key === ' ';

/**
 * Deleting a child takes two presses, and the second must be a press of its
 * own: a press before the wait has passed since the first, a click or tap
 * before it has passed since the one before (the rest of a double-click,
 * a double tap or a slow triple-click) and the repeats of a key held down all
 * land on the armed button, which stands where the first one was, and delete
 * nothing. Escape puts it back. Once armed it stays so. One element
 * throughout, so the focus stays on it.
 */
export function ProfileDeleteButton({ onDelete }: { onDelete: () => void }) {
  const [stage, setStage] = useState<Stage>('idle');
  // What a press meets: the stage as it is now, rendered or not yet.
  const current = useRef<Stage>('idle');
  const lastClickAt = useRef(-Infinity);
  const button = useRef<HTMLButtonElement>(null);

  const moveTo = useCallback((next: Stage) => {
    current.current = next;
    setStage(next);
  }, []);

  useEffect(() => {
    if (stage !== 'settling') return;
    const timer = setTimeout(() => moveTo('armed'), pressWaitMs);
    return () => clearTimeout(timer);
  }, [stage, moveTo]);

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
  // which may be far longer than the wait. Each click is taken at the time it
  // was made, however late the page hears of it, on the monotonic clock, which
  // no clock set back moves.
  const onClick = (event: MouseEvent<HTMLButtonElement>) => {
    // A click from a key counts no clicks (detail 0); its repeats are stopped below.
    const byPointer = event.detail > 0;
    const at = event.nativeEvent.timeStamp;
    const restOfMultiClick = byPointer && at - lastClickAt.current < pressWaitMs;
    if (byPointer) lastClickAt.current = at;
    if (current.current === 'idle') moveTo('settling');
    else if (current.current === 'armed' && !restOfMultiClick) onDelete();
  };

  // A key held down presses again with each repeat.
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.repeat && activates(event.key)) event.preventDefault();
  };

  const asked = stage !== 'idle';
  return (
    <button
      ref={button}
      type="button"
      aria-disabled={stage === 'settling' || undefined}
      onClick={onClick}
      onKeyDown={onKeyDown}
      className={
        asked ? 'rounded-xl px-4 font-bold text-white aria-disabled:opacity-50' : 'px-2 font-bold'
      }
      style={asked ? { background: themeDeepColor.coral } : { color: themeDeepColor.coral }}
    >
      {asked ? 'Bấm lần nữa để xoá hẳn' : '🗑 Xoá hồ sơ'}
    </button>
  );
}
