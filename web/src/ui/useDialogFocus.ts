// What every dialog does with the keyboard: it takes the focus when it opens
// (its element marked data-autofocus, else the dialog itself), closes on
// Escape when it has a way to close, and gives the focus back to what opened it
// when it closes with the focus inside.
import { useEffect, useLayoutEffect, useRef } from 'react';

export function useDialogFocus<T extends HTMLElement>(onClose?: () => void) {
  const dialog = useRef<T>(null);
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const node = dialog.current;
    node?.querySelector<HTMLElement>('[data-autofocus]')?.focus();
    if (node && !node.contains(document.activeElement)) node.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || !close.current) return;
      event.preventDefault();
      close.current();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      // Only a focus that went with the dialog goes back: one moved on to
      // another control (the line of another banner, say) stays there.
      const now = document.activeElement;
      const lost = now === null || now === document.body || node?.contains(now);
      if (lost && opener?.isConnected) opener.focus();
    };
  }, []);

  return dialog;
}
