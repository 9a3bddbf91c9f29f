import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Mock } from 'vitest';
import { doubleClickMs } from '../../bridge';
import { ProfileDeleteButton } from './ProfileDeleteButton';

vi.mock('../../bridge');

const ASK = '🗑 Xoá hồ sơ';
const CONFIRM = 'Bấm lần nữa để xoá hẳn';
// A key held down repeats every 33 ms, as a desktop's does.
const REPEAT_MS = 33;

let onDelete: Mock<() => void>;

beforeEach(() => {
  vi.useFakeTimers();
  // Testing Library lets the fake clock on by this name only, else it waits
  // on a timer that never fires.
  vi.stubGlobal('jest', { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) });
  onDelete = vi.fn();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

/** The button, and a user whose every step takes REPEAT_MS of the fake clock. */
function showButton() {
  render(<ProfileDeleteButton onDelete={onDelete} />);
  const user = userEvent.setup({
    delay: REPEAT_MS,
    advanceTimers: (ms) => vi.advanceTimersByTime(ms),
  });
  return { user, button: screen.getByRole('button') };
}

type Press = (user: ReturnType<typeof userEvent.setup>, button: HTMLElement) => Promise<void>;

/** The keys `text` typed on the button, the focus on it. */
const typed =
  (text: string): Press =>
  async (user, button) => {
    button.focus();
    await user.keyboard(text);
  };

const passed = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const doubleClickPassed = () => passed(doubleClickMs);

// Each guard has a case here that it alone stops: the wait the two quick
// Returns, a key's repeats the held Return, the rest of a multi-click the
// slow triple-click.
describe('a press that is not a new one deletes nothing', () => {
  test.each([
    ['a double-click', (user, button) => user.dblClick(button)],
    ['a triple-click', (user, button) => user.tripleClick(button)],
    [
      'a double tap',
      (user, button) =>
        user.pointer([
          { keys: '[TouchA]', target: button },
          { keys: '[TouchA]', target: button },
        ]),
    ],
    [
      'a second click before the double-click time has passed',
      async (user, button) => {
        await user.click(button);
        await user.click(button);
      },
    ],
    ['two quick Returns', typed('{Enter}{Enter}')],
    // Thirty repeats, a second's hold: the wait passes while the key is down,
    // so the later repeats meet the armed button.
    ['Return held down', typed('{Enter>30}')],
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
    ['by mouse', async (user, button) => user.click(button)],
    ['by Return', typed('{Enter}')],
    ['by Space', typed(' ')],
    ['by a tap', async (user, button) => user.pointer({ keys: '[TouchA]', target: button })],
  ] satisfies [string, Press][])('%s', async (_, press) => {
    const { user, button } = showButton();
    await press(user, button);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    await doubleClickPassed();
    expect(button.getAttribute('aria-disabled')).toBeNull();
    // Armed for good: an hour later the press still counts.
    await passed(3_600_000);
    await press(user, button);
    expect(onDelete).toHaveBeenCalledTimes(1);
  });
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
