import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { doubleClickMs, fakeHost } from '../../bridge/fake';
import { onFakeClock, passed, pressingUser, type PressingUser } from '../../testing/presses';
import { installGestureGuard } from './gestureGuard';

vi.mock('../../bridge');

onFakeClock();
let uninstall: () => void;
beforeEach(() => {
  fakeHost.reset();
  uninstall = installGestureGuard(window);
});
afterEach(() => uninstall());

const pressed = vi.fn<(name: string) => void>();
beforeEach(() => pressed.mockReset());

/**
 * "Ask", which a press replaces by "Confirm" and a name field, both standing
 * where it stood; "Digit", which counts every press; "Far", elsewhere;
 * "Toggle", which each press turns on or off.
 */
function Controls({ focusConfirm = false }: { focusConfirm?: boolean }) {
  const [asked, setAsked] = useState(false);
  const [on, setOn] = useState(false);
  return (
    <>
      {asked ? (
        <>
          <button autoFocus={focusConfirm} onClick={() => pressed('Confirm')}>
            Confirm
          </button>
          <input aria-label="Name" />
        </>
      ) : (
        <button
          onClick={() => {
            pressed('Ask');
            setAsked(true);
          }}
        >
          Ask
        </button>
      )}
      <button onClick={() => pressed('Digit')}>Digit</button>
      <button onClick={() => pressed('Far')}>Far</button>
      <button aria-pressed={on} onClick={() => setOn(!on)}>
        Toggle
      </button>
    </>
  );
}

const control = (name: string) => screen.getByRole('button', { name });
const SPOT = { clientX: 40, clientY: 20 };

type Press = (user: PressingUser, target: Element, coords?: typeof SPOT) => Promise<void>;

/** A press of the left button on `target`, at `coords`. */
const click: Press = (user, target, coords = SPOT) =>
  user.pointer({ keys: '[MouseLeft]', target, coords });

// The second press of each lands on what stands at the spot once the first
// has changed the page.
describe.each([
  ['a double-click', click],
  ['a double tap', (user, target) => user.pointer({ keys: '[TouchA]', target, coords: SPOT })],
] satisfies [string, Press][])('the rest of %s', (_, press) => {
  test("presses nothing that took the first control's place, and focuses no field", async () => {
    render(<Controls />);
    const user = pressingUser();
    await press(user, control('Ask'));
    await press(user, control('Confirm'));
    await press(user, screen.getByRole('textbox', { name: 'Name' }));
    expect(pressed.mock.calls).toEqual([['Ask']]);
    expect(document.activeElement).not.toBe(screen.getByRole('textbox', { name: 'Name' }));

    // A press of its own, after the wait, presses what it meets.
    await passed(doubleClickMs);
    await press(user, control('Confirm'));
    expect(pressed.mock.calls).toEqual([['Ask'], ['Confirm']]);
  });

  test("on the control it began on is that control's own", async () => {
    render(<Controls />);
    const user = pressingUser();
    await press(user, control('Digit'));
    await press(user, control('Digit'));
    expect(pressed.mock.calls).toEqual([['Digit'], ['Digit']]);
  });

  test('on a toggle leaves it as its first press did', async () => {
    render(<Controls />);
    const user = pressingUser();
    await press(user, control('Toggle'));
    await press(user, control('Toggle'));
    expect(control('Toggle').getAttribute('aria-pressed')).toBe('true');
    await passed(doubleClickMs);
    await press(user, control('Toggle'));
    expect(control('Toggle').getAttribute('aria-pressed')).toBe('false');
  });
});

test('Return held on a toggle leaves it as its first press did', async () => {
  render(<Controls />);
  const user = pressingUser();
  control('Toggle').focus();
  await user.keyboard('{Enter>10}');
  expect(control('Toggle').getAttribute('aria-pressed')).toBe('true');
});

test('a quick press of another control away from the spot is a press of its own', async () => {
  render(<Controls />);
  const user = pressingUser();
  await click(user, control('Digit'));
  await click(user, control('Far'), { clientX: SPOT.clientX + 48, clientY: SPOT.clientY });
  expect(pressed.mock.calls).toEqual([['Digit'], ['Far']]);
});

// The engine's hit test, which this page has none of: what stands now where
// the first press was made.
describe('a quick press just beside the first', () => {
  afterEach(() => {
    delete (document as Partial<Document>).elementFromPoint;
  });

  test.each([
    ['still stands where it was pressed: a press of its own', () => control('Digit'), ['Far']],
    ['has something over it: nothing', () => document.body, []],
  ])('whose first control %s', async (_, standing, more) => {
    document.elementFromPoint = () => standing();
    render(<Controls />);
    const user = pressingUser();
    await click(user, control('Digit'));
    await click(user, control('Far'), { clientX: SPOT.clientX + 10, clientY: SPOT.clientY });
    expect(pressed.mock.calls).toEqual([['Digit'], ...more.map((name) => [name])]);
  });
});

test('a key held down presses nothing that took the focus from its control', async () => {
  render(<Controls focusConfirm />);
  const user = pressingUser();
  control('Ask').focus();
  await user.keyboard('{Enter>10}');
  expect(document.activeElement).toBe(control('Confirm'));
  expect(pressed.mock.calls).toEqual([['Ask']]);
  // A new press of the key presses what holds the focus.
  await user.keyboard('{Enter}');
  expect(pressed.mock.calls).toEqual([['Ask'], ['Confirm']]);
});

test("a key pressed right after a click is no rest of the click's", async () => {
  render(<Controls focusConfirm />);
  const user = pressingUser();
  await click(user, control('Ask'));
  await user.keyboard('{Enter}');
  expect(pressed.mock.calls).toEqual([['Ask'], ['Confirm']]);
});

test('a key pressed after the rest of a gesture that made no click presses what holds the focus', async () => {
  render(<Controls focusConfirm />);
  const user = pressingUser();
  await click(user, control('Ask'));
  // A second touch that turns into a scroll: it goes down, and no click follows.
  fireEvent.pointerDown(control('Confirm'), { isPrimary: true, button: 0, ...SPOT });
  await user.keyboard('{Enter}');
  expect(pressed.mock.calls).toEqual([['Ask'], ['Confirm']]);
});
