// Presses as hands make them, on the fake clock: a user whose every step
// takes a key repeat's time, and the gestures whose rest must not press again.
import { act } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { installGestureGuard } from '../ui/presses/gestureGuard';

// A key held down repeats every 33 ms, as a desktop's does.
export const REPEAT_MS = 33;

export type PressingUser = ReturnType<typeof userEvent.setup>;
export type Press = (user: PressingUser, target: HTMLElement) => Promise<void>;

/**
 * Lets Testing Library run the fake clock, which it does by this name only,
 * else it waits on a timer that never fires; `vi.unstubAllGlobals` ends it.
 */
export const lendFakeClockToTestingLibrary = () =>
  vi.stubGlobal('jest', { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) });

/** Runs the tests of the file on the fake clock. */
export function onFakeClock() {
  beforeEach(() => {
    vi.useFakeTimers();
    lendFakeClockToTestingLibrary();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });
}

/** Guards the page's presses in each test of the file (or of the block), as the app does. */
export function withGestureGuard() {
  let uninstall: () => void;
  beforeEach(() => {
    uninstall = installGestureGuard(window);
  });
  afterEach(() => uninstall());
}

/** A user whose every step (a held key's repeats among them) takes `stepMs` of the fake clock. */
export const pressingUser = (stepMs = REPEAT_MS): PressingUser =>
  userEvent.setup({ delay: stepMs, advanceTimers: (ms) => vi.advanceTimersByTime(ms) });

export const passed = (ms: number) => act(() => vi.advanceTimersByTime(ms));

/** The keys `text` typed on the target, the focus on it. */
export const typed =
  (text: string): Press =>
  async (user, target) => {
    target.focus();
    await user.keyboard(text);
  };

/** A tap of one finger. */
export const tap: Press = (user, target) => user.pointer({ keys: '[TouchA]', target });

/** Gestures of more than one press, whose later presses are only the rest of the first. */
export const quickGestures: [string, Press][] = [
  ['a double-click', (user, target) => user.dblClick(target)],
  ['a double tap', (user, target) => tap(user, target).then(() => tap(user, target))],
  ['two quick Returns', typed('{Enter}{Enter}')],
  // Thirty repeats, a second's hold: any wait passes while the key is down.
  ['Return held down', typed('{Enter>30}')],
  // A desktop repeats a held key first after a delay (660 ms on X) longer
  // than the wait.
  [
    'Return held down, repeating late',
    (_, target) => typed('{Enter>2}')(pressingUser(660), target),
  ],
];
