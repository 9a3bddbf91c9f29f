import {
  createContext,
  useContext,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
} from 'react';

// The same height as the style sheet's short-screen variant, in rem.
const SHORT_SCREEN_REM = 47.5;
// The player's padding under the item.
const BOTTOM_SPACE = 16;

// The smallest scale at which an item's text still reads; below it the room
// scrolls instead.
export const MIN_FIT_SCALE = 0.4;

// The smallest side, in pixels, of anything a child taps, as drawn.
export const MIN_TAP_SIDE = 44;

const TAP_TARGETS = 'button, [role="button"], input, select';

/**
 * The scale that brings a box `natural` pixels high into `room` pixels: never
 * above 1, nor below `floor` (a room of nothing or less included). An
 * unmeasured box or room leaves the box as it is.
 */
export function fitScale(natural: number, room: number, floor = MIN_FIT_SCALE): number {
  if (!(natural > 0) || Number.isNaN(room)) return 1;
  return Math.min(1, Math.max(floor, room / natural));
}

/**
 * The lowest scale that leaves every tap target of `sides` (each target's
 * shorter side as laid out) at least MIN_TAP_SIDE, and never under
 * MIN_FIT_SCALE. A target laid out smaller than that is no scale's doing.
 */
export function tapFloor(sides: readonly number[]): number {
  const scalable = sides.filter((side) => side >= MIN_TAP_SIDE);
  return Math.max(MIN_FIT_SCALE, MIN_TAP_SIDE / Math.min(...scalable));
}

const ShortRoom = createContext(false);

/** Whether the item is fitted to a short room: an item may then lay itself out more compactly. */
export const useShortRoom = () => useContext(ShortRoom);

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
  const [fit, setFit] = useState({ scale: 1, height: 0, short: false });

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
      const sides = [...element.querySelectorAll<HTMLElement>(TAP_TARGETS)].map((target) =>
        Math.min(target.offsetWidth, target.offsetHeight),
      );
      const left = room.height - BOTTOM_SPACE - room.offset;
      setFit({ scale: short ? fitScale(height, left, tapFloor(sides)) : 1, height, short });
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

  const { scale, height, short } = fit;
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
      <ShortRoom.Provider value={short}>{children}</ShortRoom.Provider>
    </div>
  );
}
