// When the gesture under way is over. A desktop dialog opens over the page at
// once and takes whatever of the gesture is still to come: the rest of a
// double-click or triple-click lands in it as a double-click on a file, a
// key's repeats press its buttons. A dialog asked for once the gesture is
// over takes none of it; one asked for with no gesture under way is asked at
// once, in the press's own handler, as before.
import { createContext, useContext } from 'react';
import { listenAhead } from './listenAhead';
import { pressWaitMs } from './pressWait';

/** Runs `ask` once no key or button is held and no further press of the gesture can come. */
export type AfterGesture = <T>(ask: () => Promise<T>) => Promise<T>;

export interface GestureEnd {
  afterGesture: AfterGesture;
  /** Stops listening; whoever waits is let go. */
  uninstall(): void;
}

/**
 * Hears every press the page `view` hears, ahead of any control. A gesture is
 * over once no key that went down in the page is held, no pointer is down,
 * and the desktop's double-click time has passed since the last press went
 * down (each further press starts it again: a triple-click, two quick
 * Returns). The window losing the focus lets go of what it held: their
 * release goes elsewhere.
 */
export function installGestureEnd(view: Window): GestureEnd {
  const heldKeys = new Set<string>();
  const downPointers = new Set<number>();
  let waitTimer: ReturnType<typeof setTimeout> | undefined;
  let waiters: (() => void)[] = [];

  const over = () => heldKeys.size === 0 && downPointers.size === 0 && waitTimer === undefined;
  const settle = () => {
    if (!over()) return;
    const done = waiters;
    waiters = [];
    for (const resolve of done) resolve();
  };
  const pressed = () => {
    clearTimeout(waitTimer);
    waitTimer = setTimeout(() => {
      waitTimer = undefined;
      settle();
    }, pressWaitMs());
  };

  const keyOf = (event: KeyboardEvent) => event.code || event.key;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.repeat) return;
    heldKeys.add(keyOf(event));
    pressed();
  };
  const onKeyUp = (event: KeyboardEvent) => {
    heldKeys.delete(keyOf(event));
    settle();
  };
  const onPointerDown = (event: PointerEvent) => {
    downPointers.add(event.pointerId);
    pressed();
  };
  const onPointerUp = (event: PointerEvent) => {
    downPointers.delete(event.pointerId);
    settle();
  };
  const letGo = () => {
    heldKeys.clear();
    downPointers.clear();
    settle();
  };
  // Heard in capture, a control's blur reaches here too: only the window's own
  // (whose target is no node of the page) counts.
  const onBlur = (event: FocusEvent) => {
    if (!(event.target instanceof Node)) letGo();
  };

  const stopListening = listenAhead(view, [
    ['keydown', onKeyDown],
    ['keyup', onKeyUp],
    ['pointerdown', onPointerDown],
    ['pointerup', onPointerUp],
    ['pointercancel', onPointerUp],
    ['blur', onBlur],
  ]);

  return {
    afterGesture: (ask) =>
      over() ? ask() : new Promise<void>((resolve) => waiters.push(resolve)).then(ask),
    uninstall: () => {
      stopListening();
      clearTimeout(waitTimer);
      waitTimer = undefined;
      letGo();
    },
  };
}

const atOnce: AfterGesture = (ask) => ask();

/** The page's gesture end; without one (a screen tested alone) every gesture is over at once. */
export const AfterGestureContext = createContext<AfterGesture>(atOnce);

/** How every caller of a desktop dialog asks for it. */
export const useAfterGesture = () => useContext(AfterGestureContext);
