import { act, fireEvent, render, screen } from '@testing-library/react';
import { installGestureEnd, type GestureEnd } from './gestureEnd';
import { pressWaitMs } from './pressWait';
import { onFakeClock, passed, pressingUser, typed, type PressingUser } from '../../testing/presses';

onFakeClock();

let end: GestureEnd;
// Whether the gesture last asked about is over yet.
let over: boolean;
const ask = () => {
  over = false;
  void end.afterGesture(async () => {
    over = true;
  });
};

beforeEach(() => {
  end = installGestureEnd(window);
  render(
    <button type="button" onClick={ask}>
      Đổi ảnh
    </button>,
  );
});
afterEach(() => end.uninstall());

const button = () => screen.getByRole('button', { name: 'Đổi ảnh' });
// Lets the answer of a gesture that just ended arrive.
const settled = () => act(async () => {});

// Presses closer together than the wait, the gesture outlasting the wait
// after its first press (each step, a press among them, takes `share` of it).
test.each<[string, number, (user: PressingUser) => Promise<void>]>([
  [
    'a triple-click',
    0.4,
    (user) => user.pointer(Array(3).fill({ keys: '[MouseLeft]', target: button() })),
  ],
  ['two quick Returns', 0.75, (user) => typed('{Enter}{Enter}')(user, button())],
])('%s is over the wait after its last press, not its first', async (_, share, gesture) => {
  await gesture(pressingUser(Math.round(share * pressWaitMs())));
  await settled();
  expect(over).toBe(false);
  await passed(pressWaitMs());
  await settled();
  expect(over).toBe(true);
});

type Step = (user: PressingUser, target: HTMLElement) => Promise<void>;
test.each<[string, Step, Step]>([
  ['a key', typed('{Enter>}'), (user) => user.keyboard('{/Enter}')],
  [
    'a mouse button',
    (user, target) => user.pointer({ keys: '[MouseLeft>]', target }),
    (user) => user.pointer({ keys: '[/MouseLeft]' }),
  ],
])('%s held is over once released, however long the hold', async (_, hold, release) => {
  const user = pressingUser();
  await hold(user, button());
  ask();
  await passed(5 * pressWaitMs());
  await settled();
  expect(over).toBe(false);
  await release(user, button());
  await settled();
  expect(over).toBe(true);
});

test('the window losing the focus lets go of a key held; a control losing it does not', async () => {
  await typed('{Enter>}')(pressingUser(), button());
  await passed(pressWaitMs());
  act(() => button().blur());
  await settled();
  expect(over).toBe(false);
  fireEvent.blur(window);
  await settled();
  expect(over).toBe(true);
});

test('a click long over leaves nothing to wait for; a deliberate later press waits for its own gesture', async () => {
  const user = pressingUser();
  await user.click(button());
  await passed(pressWaitMs());
  ask();
  await settled();
  expect(over).toBe(true);
  await user.click(button());
  await settled();
  expect(over).toBe(false);
  await passed(pressWaitMs());
  await settled();
  expect(over).toBe(true);
});
