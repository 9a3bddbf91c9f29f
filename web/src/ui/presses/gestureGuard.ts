// The rest of a gesture presses nothing it was not aimed at. A double-click
// or a double tap is one gesture; when its first press changes the page (a
// row goes and the one below moves up, a button takes another's place, a
// dialog opens over it), the rest of it meets whatever now stands under the
// pointer. Those presses are swallowed before any control hears them, and a
// swallowed press moves no focus and selects no text. Where the page did not
// change under the pointer, a quick press beside the first is a press of its
// own (the next square of a grid). The rest of a gesture on the control it
// began on is that control's to judge (a digit pressed twice is two digits),
// unless the control is a toggle, whose second press would undo the first,
// or is marked to take one press per gesture (a page turn, whose second
// press would turn a page unseen). A key held down presses once, whatever
// holds the focus: its repeats only type, in the text field it went down in.
import { listenAhead } from './listenAhead';
import { clickedByPointer, pressesButtons, pressWaitMs } from './pressWait';

// Two presses farther apart than this are two gestures, however quick: a
// double-click or a finger's double tap lands within it, the next key of a
// pad beyond it. A finger drifts further than a mouse between its taps.
const SAME_SPOT_PX = 24;
const SAME_SPOT_TOUCH_PX = 48;

const sameSpotPx = (event: PointerEvent) =>
  event.pointerType === 'touch' ? SAME_SPOT_TOUCH_PX : SAME_SPOT_PX;

/**
 * The mark of a control, or of an element around controls, that takes one
 * press per gesture although it stays where it was pressed: the rest of a
 * double-click on it presses nothing.
 */
export const ONE_PRESS_PER_GESTURE = { 'data-one-press-per-gesture': '' } as const;
const ONE_PRESS_PER_GESTURE_SELECTOR = '[data-one-press-per-gesture]';

// What a press presses: the control around the element it lands on.
const CONTROLS = [
  'button',
  'a[href]',
  'input',
  'select',
  'textarea',
  'summary',
  'label',
  ...['button', 'link', 'checkbox', 'radio', 'switch', 'tab', 'option', 'menuitem'].map(
    (role) => `[role="${role}"]`,
  ),
].join(', ');

const controlOf = (target: EventTarget | null): Element | null =>
  target instanceof Element ? (target.closest(CONTROLS) ?? target) : null;

const TOGGLE_STATES = ['aria-pressed', 'aria-expanded', 'aria-checked'];

/** Whether the rest of a gesture on `control`, which it began on, presses it. */
const pressesAgain = (control: Element | null) =>
  control !== null &&
  !TOGGLE_STATES.some((state) => control.hasAttribute(state)) &&
  control.closest(ONE_PRESS_PER_GESTURE_SELECTOR) === null;

const TEXT_INPUT_TYPES = ['text', 'search', 'email', 'url', 'tel', 'password', 'number'];

/**
 * Whether `key`, held down in `field`, types there: any key in a text area
 * or an editable element, Space in a one-line field. Return there submits
 * what the field belongs to, once.
 */
const typesIn = (field: Element | null, key: string) =>
  field instanceof HTMLTextAreaElement ||
  (field instanceof HTMLElement && field.isContentEditable) ||
  (field instanceof HTMLInputElement && TEXT_INPUT_TYPES.includes(field.type) && key === ' ');

interface Press {
  at: number;
  x: number;
  y: number;
}

/** Where a pointer's gesture began: the control, and the point it was pressed at. */
interface Origin extends Press {
  control: Element | null;
}

/**
 * Stops a press before the page hears it. A pointer's press cancelled as it
 * goes down brings no mouse events, and so neither their focus nor their
 * selection, in either engine the page runs in; unheard, it starts no drag.
 * Its click still comes, and is swallowed too.
 */
const swallow = (event: Event) => {
  event.preventDefault();
  event.stopImmediatePropagation();
};

/**
 * Guards every press the page `view` hears; answers the function that stops
 * guarding. Each gesture is measured by the page's own clock (the time each
 * event was made), as the desktop's double-click time, not by the engine's
 * click count.
 */
export function installGestureGuard(view: Window): () => void {
  let last: Press | null = null;
  let pointerOrigin: Origin | null = null;
  // The control a key went down on.
  let keyOrigin: Element | null = null;
  // Whether the press under way is the rest of a gesture that presses nothing.
  let swallowing = false;

  const onPointerDown = (event: PointerEvent) => {
    if (event.isPrimary === false || event.button !== 0) return;
    const press = { at: event.timeStamp, x: event.clientX, y: event.clientY };
    const rest =
      last !== null &&
      press.at - last.at < pressWaitMs() &&
      Math.hypot(press.x - last.x, press.y - last.y) <= sameSpotPx(event);
    last = press;
    const control = controlOf(event.target);
    if (!rest) pointerOrigin = { ...press, control };
    swallowing = rest && !restPresses(control, pointerOrigin!);
    if (swallowing) swallow(event);
  };

  // The control the gesture began on still stands where it was pressed: the
  // page did not move another under the pointer.
  const standsStill = ({ control, x, y }: Origin) =>
    control !== null && controlOf(view.document.elementFromPoint?.(x, y) ?? null) === control;

  const restPresses = (control: Element | null, origin: Origin) =>
    control === origin.control ? pressesAgain(control) : standsStill(origin);

  const onClick = (event: MouseEvent) => {
    if (!swallowing || !clickedByPointer(event)) return;
    swallowing = false;
    swallow(event);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (!pressesButtons(event.key)) return;
    const control = controlOf(event.target);
    if (!event.repeat) keyOrigin = control;
    // The engine presses nothing with it; listeners still hear it, marked as a repeat.
    else if (control !== keyOrigin || !typesIn(control, event.key)) event.preventDefault();
  };

  return listenAhead(view, [
    ['pointerdown', onPointerDown],
    ['click', onClick],
    ['keydown', onKeyDown],
  ]);
}
