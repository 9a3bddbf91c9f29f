// What every dialog does with the keyboard: it takes the focus when it opens
// (its element marked data-autofocus, else the dialog itself), closes on
// Escape when it has a way to close, and gives the focus back to what opened it
// when it closes with the focus inside. A modal one (the default) holds the
// keys while it is on top: Tab and Shift+Tab go round inside it, what lies
// beneath is inert, and no key goes on to the document's own listeners (a
// drag under way, moved by keys, listens there).
import { useEffect, useLayoutEffect, useRef } from 'react';
import { closeLayer, holdBeneathTop, nextInRound, openLayer, topLayer } from './dialogLayers';

export interface DialogFocusOptions {
  /** False for a screen that takes the focus and Escape only: what is around it stays in reach. */
  modal?: boolean;
  /** A selector of controls outside the dialog that stay in reach with it, in its Tab round. */
  keeps?: string;
}

// WebKitGTK names Shift+Tab (ISO_Left_Tab) "Unidentified"; its code is Tab.
const movesFocus = (event: KeyboardEvent) =>
  (event.key === 'Tab' || event.code === 'Tab') &&
  !event.altKey &&
  !event.ctrlKey &&
  !event.metaKey;

export function useDialogFocus<T extends HTMLElement>(
  onClose?: () => void,
  { modal = true, keeps }: DialogFocusOptions = {},
) {
  const dialog = useRef<T>(null);
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    const node = dialog.current;
    if (node === null) return;
    const page = node.ownerDocument;
    const opener = page.activeElement instanceof HTMLElement ? page.activeElement : null;
    if (modal) openLayer(node, keeps);
    node.querySelector<HTMLElement>('[data-autofocus]')?.focus();
    if (!node.contains(page.activeElement)) node.focus();

    // A dialog under another one, or a screen under a dialog, leaves the keys to it.
    const onTop = () => (modal ? topLayer(page) === node : node.closest('[inert]') === null);
    const onKeyDown = (event: KeyboardEvent) => {
      if (!onTop()) return;
      if (modal) event.stopPropagation();
      if (event.key === 'Escape' && close.current) {
        event.preventDefault();
        close.current();
      } else if (modal && movesFocus(event)) {
        event.preventDefault();
        // Shown as a key's move: WebKit hides a script's focus after a click.
        nextInRound(node, page.activeElement, event.shiftKey)?.focus({ focusVisible: true });
      }
    };
    // What the screen beneath adds meanwhile is beneath too.
    const added = modal
      ? new MutationObserver(() => {
          if (onTop()) holdBeneathTop(page);
        })
      : null;
    added?.observe(page.body, { childList: true, subtree: true });
    // After the page's own handlers, before the document's.
    page.body.addEventListener('keydown', onKeyDown);
    return () => {
      page.body.removeEventListener('keydown', onKeyDown);
      added?.disconnect();
      if (modal) closeLayer(node, page);
      // Only a focus that went with the dialog goes back: one moved on to
      // another control (the line of another banner, say) stays there.
      const now = page.activeElement;
      if (now !== null && now !== page.body && !node.contains(now)) return;
      const inReach = opener?.isConnected && opener.closest('[inert]') === null;
      (inReach ? opener : topLayer(page))?.focus();
    };
  }, [modal, keeps]);

  return dialog;
}
