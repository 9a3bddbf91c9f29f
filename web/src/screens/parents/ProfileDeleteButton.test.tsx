import { act, fireEvent, render, screen } from '@testing-library/react';
import type { Mock } from 'vitest';
import { doubleClickMs, fakeHost } from '../../bridge/fake';
import {
  onFakeClock,
  passed,
  pressingUser,
  quickGestures,
  tap,
  typed,
  withGestureGuard,
  type Press,
} from '../../testing/presses';
import { ProfileDeleteButton } from './ProfileDeleteButton';

vi.mock('../../bridge');

const ASK = '🗑 Xoá hồ sơ';
const CONFIRM = 'Bấm lần nữa để xoá hẳn';

let onDelete: Mock<() => void>;

onFakeClock();
// A held key's repeats are the page's to stop.
withGestureGuard();
beforeEach(() => {
  fakeHost.reset();
  onDelete = vi.fn();
});

function showButton() {
  render(<ProfileDeleteButton onDelete={onDelete} />);
  return { user: pressingUser(), button: screen.getByRole('button') };
}

const doubleClickPassed = () => passed(doubleClickMs);

// Each guard has a case here that it alone stops: the wait the two quick
// Returns, the page's stop of a key's repeats the held Return, the rest of a
// multi-click the slow triple-click.
describe('a press that is not a new one deletes nothing', () => {
  test.each([
    ...quickGestures,
    ['a triple-click', (user, button) => user.tripleClick(button)],
    [
      'a second click before the double-click time has passed',
      async (user, button) => {
        await user.click(button);
        await user.click(button);
      },
    ],
    [
      'a slow triple-click, each click closer to the one before than the wait',
      async (user, button) => {
        await user.click(button);
        await passed(doubleClickMs * 0.6);
        await user.click(button);
        await passed(doubleClickMs * 0.6);
        await user.click(button);
      },
    ],
  ] satisfies [string, Press][])('%s', async (_, press) => {
    const { user, button } = showButton();
    await press(user, button);
    await doubleClickPassed();
    expect(onDelete).not.toHaveBeenCalled();
    expect(button.textContent).toBe(CONFIRM);
  });
});

describe('a new press after the first deletes, whatever the time since', () => {
  test.each([
    ['by mouse', async (user, button) => user.click(button), false],
    ['by Return', typed('{Enter}'), true],
    ['by Space', typed(' '), true],
    ['by a tap', tap, false],
  ] satisfies [string, Press, boolean][])('%s', async (_, press, byKeyboard) => {
    const { user, button } = showButton();
    await press(user, button);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    await doubleClickPassed();
    expect(button.getAttribute('aria-disabled')).toBeNull();
    // Armed for good: an hour later the press still counts.
    await passed(3_600_000);
    await press(user, button);
    expect(onDelete).toHaveBeenCalledTimes(1);
    expect(onDelete).toHaveBeenCalledWith({ byKeyboard });
  });
});

// The engine counts clicks by the desktop's double-click time, which may be
// far longer than the wait, or nothing at all.
test("the page's clock decides: once ready, a click deletes though the engine counts it the second of a double-click", async () => {
  const { user, button } = showButton();
  await user.click(button);
  await doubleClickPassed();
  fireEvent.click(button, { detail: 2 });
  expect(onDelete).toHaveBeenCalledTimes(1);
});

test('it looks ready only once a click would count: each click while it waits starts the wait again', async () => {
  const { user, button } = showButton();
  await user.click(button);
  await passed(doubleClickMs * 0.6);
  await user.click(button);
  await passed(doubleClickMs * 0.6);
  expect(button.getAttribute('aria-disabled')).toBe('true');
  // The engine counts a click of its own; the page, the rest of the one before.
  fireEvent.click(button, { detail: 1 });
  expect(onDelete).not.toHaveBeenCalled();
  await doubleClickPassed();
  expect(button.getAttribute('aria-disabled')).toBeNull();
  await user.click(button);
  expect(onDelete).toHaveBeenCalledTimes(1);
});

test('a click heard once the button is ready, made soon after the one before, is the rest of it', async () => {
  const { user, button } = showButton();
  await user.click(button);
  const madeAt = Date.now() + 80;
  await doubleClickPassed();
  // A busy page hears the double-click's second click late.
  const late = new MouseEvent('click', { bubbles: true, detail: 2 });
  Object.defineProperty(late, 'timeStamp', { value: madeAt });
  act(() => void button.dispatchEvent(late));
  expect(onDelete).not.toHaveBeenCalled();
  expect(button.getAttribute('aria-disabled')).toBe('true');
  await doubleClickPassed();
  await user.click(button);
  expect(onDelete).toHaveBeenCalledTimes(1);
});

test("however short the desktop's double-click time, two clicks 100 ms apart are one double-click", async () => {
  fakeHost.setDoubleClickMs(0);
  const { user, button } = showButton();
  await user.click(button);
  await passed(100);
  await user.click(button);
  expect(onDelete).not.toHaveBeenCalled();
  await passed(400);
  await user.click(button);
  expect(onDelete).toHaveBeenCalledTimes(1);
});

test("a key's press is no click: a click after the wait since the last click deletes, a Return between", async () => {
  const { user, button } = showButton();
  await user.click(button);
  await passed(doubleClickMs * 0.6);
  await typed('{Enter}')(user, button);
  await passed(doubleClickMs * 0.6);
  await user.click(button);
  expect(onDelete).toHaveBeenCalledWith({ byKeyboard: false });
});

test('Escape puts the armed button back, with the focus on it; a mouse user is heard too', async () => {
  const { user, button } = showButton();
  button.focus();
  await user.keyboard('{Enter}');
  await doubleClickPassed();
  await user.keyboard('{Escape}');
  expect(screen.getByRole('button', { name: ASK })).toBe(document.activeElement);

  // Armed by a click, the focus then lost: Escape brings it back to the button.
  await user.click(button);
  button.blur();
  await user.keyboard('{Escape}');
  expect(screen.getByRole('button', { name: ASK })).toBe(document.activeElement);
  await user.click(button);
  await doubleClickPassed();
  expect(onDelete).not.toHaveBeenCalled();
});
