import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';

// The same height as the style sheet's short-screen variant.
const SHORT_SCREEN = '(max-height: 47.5rem)';
// The player's padding under the item.
const BOTTOM_SPACE = 16;

/** The scale that brings a box `natural` pixels high into `room` pixels; never above 1. */
export function fitScale(natural: number, room: number): number {
  if (!(natural > 0) || !(room > 0)) return 1;
  return Math.min(1, room / natural);
}

/**
 * Its content as laid out, scaled down as a whole on a short screen so that
 * all of it (choices and feedback alike) shows in the window without
 * scrolling. On taller screens nothing changes.
 */
export function ShortScreenFit({ children }: { children: ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [fit, setFit] = useState({ scale: 1, height: 0 });

  useLayoutEffect(() => {
    const element = box.current;
    const short = typeof window.matchMedia === 'function' ? window.matchMedia(SHORT_SCREEN) : null;
    if (!element || !short || typeof ResizeObserver === 'undefined') return;
    const update = () => {
      // Layout sizes and a top-centred scale leave these as laid out.
      const height = element.offsetHeight;
      const top = element.getBoundingClientRect().top + window.scrollY;
      const room = window.innerHeight - BOTTOM_SPACE - top;
      setFit({ scale: short.matches ? fitScale(height, room) : 1, height });
    };
    const observer = new ResizeObserver(update);
    observer.observe(element);
    window.addEventListener('resize', update);
    update();
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', update);
    };
  }, []);

  const { scale, height } = fit;
  return (
    <div
      ref={box}
      data-testid="short-screen-fit"
      className="flex w-full flex-col items-center"
      style={
        scale < 1
          ? {
              transform: `scale(${scale})`,
              transformOrigin: 'top center',
              // The room the scaled box no longer takes is given back below it.
              marginBottom: `${(scale - 1) * height}px`,
            }
          : undefined
      }
    >
      {children}
    </div>
  );
}
