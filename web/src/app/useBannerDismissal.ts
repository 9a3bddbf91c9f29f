import { useEffect } from 'react';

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
 * While a banner's text is open, Escape closes it, and so does a press
 * anywhere but on the banners, which then does nothing else: a child reaching
 * past the text never leaves the lesson or answers by mistake.
 */
export function useBannerDismissal(open: boolean, close: () => void) {
  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    const onPress = (event: PointerEvent) => {
      if (event.target instanceof Element && event.target.closest(`[${BANNER_PART}]`)) return;
      swallow(event);
      swallowNextClick();
      close();
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('pointerdown', onPress, true);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerdown', onPress, true);
    };
  }, [open, close]);
}
