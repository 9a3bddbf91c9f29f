// How far apart two presses must stand for the second to be a press of its
// own, and not the rest of a double-click, a double tap or a key held down.
import { doubleClickMs } from '../../bridge';

// However short the desktop says a double-click is (a hand-edited 0 among
// them), two clicks closer than this are one double-click: GTK's default.
const SHORTEST_WAIT_MS = 400;

/** The desktop's double-click time, never less than GTK's default. */
export const pressWaitMs = (): number => Math.max(doubleClickMs, SHORTEST_WAIT_MS);

/** Whether a click came from a pointer: a click from a key counts no clicks (detail 0). */
export const clickedByPointer = (event: MouseEvent): boolean => event.detail > 0;

/** Return and Space press a button; held down, the engine presses again with each repeat of Return. */
export const pressesButtons = (key: string): boolean => key === 'Enter' || key === ' ';
