import { useEffect } from 'react';
import { OPEN_LAYER } from '../ui/dialogLayers';

/** Marks the banners and their opened text: a press on them is theirs. */
export const BANNER_PART = 'data-storage-banner';

const swallow = (event: Event) => {
  event.preventDefault();
  event.stopPropagation();
};

/** Swallows the click that ends the press under way, and no other. */
function swallowNextClick() {
  const onClick = (event: Event) => {
    swallow(event);
    forget();
  };
  const forget = () => {
    window.removeEventListener('click', onClick, true);
    window.removeEventListener('pointerdown', forget, true);
  };
  window.addEventListener('click', onClick, true);
  // A press dragged away ends in no click; the next press's is its own.
  window.addEventListener('pointerdown', forget, true);
}

/**
 * While a banner's text is open, a press anywhere but on the banners closes
 * it, and then does nothing else: a child reaching past the text never leaves
 * the lesson or answers by mistake. (Escape is the text's own, as a dialog's.)
 * A press in a dialog opened over the text is that dialog's.
 */
export function useBannerDismissal(open: boolean, close: () => void) {
  useEffect(() => {
    if (!open) return;
    const onPress = (event: PointerEvent) => {
      const theirs = `[${BANNER_PART}], ${OPEN_LAYER}`;
      if (event.target instanceof Element && event.target.closest(theirs)) return;
      swallow(event);
      swallowNextClick();
      close();
    };
    window.addEventListener('pointerdown', onPress, true);
    return () => window.removeEventListener('pointerdown', onPress, true);
  }, [open, close]);
}
