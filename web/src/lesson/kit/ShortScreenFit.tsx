import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';

// The same height as the style sheet's short-screen variant, in rem.
const SHORT_SCREEN_REM = 47.5;
// The player's padding under the item.
const BOTTOM_SPACE = 16;

// The smallest scale at which an item's text still reads; below it the room
// scrolls instead.
export const MIN_FIT_SCALE = 0.4;

/**
 * The scale that brings a box `natural` pixels high into `room` pixels: never
 * above 1, nor below MIN_FIT_SCALE (a room of nothing or less included). An
 * unmeasured box or room leaves the box as it is.
 */
export function fitScale(natural: number, room: number): number {
  if (!(natural > 0) || Number.isNaN(room)) return 1;
  return Math.min(1, Math.max(MIN_FIT_SCALE, room / natural));
}

/**
 * The height of the room the screen shows in, and how far below its top the
 * element is laid out: the box below the storage banners while they show
 * (it scrolls on its own), else the window.
 */
function roomOf(element: HTMLElement, area: HTMLElement | null) {
  const top = element.getBoundingClientRect().top;
  if (area?.dataset.screenArea === 'below-banners') {
    const offset = top - area.getBoundingClientRect().top - area.clientTop + area.scrollTop;
    return { height: area.clientHeight, offset };
  }
  return { height: window.innerHeight, offset: top + window.scrollY };
}

/**
 * Its content as laid out, scaled down as a whole on a short screen so that
 * all of it (choices and feedback alike) shows in the room below the banners
 * without scrolling. On taller screens nothing changes.
 */
export function ShortScreenFit({ children }: { children: ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [fit, setFit] = useState({ scale: 1, height: 0 });

  useLayoutEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const area = element.parentElement?.closest<HTMLElement>('[data-screen-area]') ?? null;
    const update = () => {
      // Layout sizes and a top-centred scale leave these as laid out.
      const height = element.offsetHeight;
      const room = roomOf(element, area);
      const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
      const short = room.height <= SHORT_SCREEN_REM * rem;
      setFit({
        scale: short ? fitScale(height, room.height - BOTTOM_SPACE - room.offset) : 1,
        height,
      });
    };
    const observer = new ResizeObserver(update);
    observer.observe(element);
    // The banners coming or going resize the room, not the element.
    if (area !== null) observer.observe(area);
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
