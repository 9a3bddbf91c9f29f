import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { doubleClickMs } from '../../bridge';
import { themeDeepColor } from '../../styles/themeColors';

/** Not asked yet; asked, waiting out a double-click; asked, a new press deletes. */
type Stage = 'idle' | 'settling' | 'armed';

const activates = (key: string) => key === 'Enter' || key === ' ';

/**
 * Deleting a child takes two presses, and the second must be a press of its
 * own: the rest of a double-click or a double tap, a press before the
 * desktop's double-click time has passed since the first, and the repeats of
 * a key held down all land on the armed button, which stands where the first
 * one was, and delete nothing. Escape puts it back. Once armed it stays so.
 * One element throughout, so the focus stays on it.
 */
export function ProfileDeleteButton({ onDelete }: { onDelete: () => void }) {
  const [stage, setStage] = useState<Stage>('idle');
  const button = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (stage !== 'settling') return;
    const timer = setTimeout(() => setStage('armed'), doubleClickMs);
    return () => clearTimeout(timer);
  }, [stage]);

  // Escape anywhere the page lets it reach puts the button back; the focus
  // comes to it unless another control holds it.
  useEffect(() => {
    if (stage === 'idle') return;
    const page = button.current!.ownerDocument;
    const onEscape = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      setStage('idle');
      const focused = page.activeElement;
      if (focused === null || focused === page.body) button.current?.focus();
    };
    page.addEventListener('keydown', onEscape);
    return () => page.removeEventListener('keydown', onEscape);
  }, [stage]);

  const onClick = (event: MouseEvent<HTMLButtonElement>) => {
    if (stage === 'idle') setStage('settling');
    else if (stage === 'armed' && event.detail <= 1) onDelete();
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
