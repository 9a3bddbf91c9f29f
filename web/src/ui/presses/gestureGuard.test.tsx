import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { doubleClickMs, fakeHost } from '../../bridge/fake';
import {
  onFakeClock,
  passed,
  pressingUser,
  withGestureGuard,
  type PressingUser,
} from '../../testing/presses';
import { ONE_PRESS_PER_GESTURE } from './gestureGuard';

vi.mock('../../bridge');

onFakeClock();
withGestureGuard();
beforeEach(() => fakeHost.reset());

const pressed = vi.fn<(name: string) => void>();
beforeEach(() => pressed.mockReset());

/**
 * "Ask", which a press replaces by "Confirm" and a name field, both standing
 * where it stood; "Digit", which counts every press; "Far", elsewhere;
 * "Toggle", which each press turns on or off; "Turn", marked to take one
 * press per gesture; "Link"; a note to type in and a form to send.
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
      <div {...ONE_PRESS_PER_GESTURE}>
        <button onClick={() => pressed('Turn')}>Turn</button>
      </div>
      <a
        href="#link"
        onClick={(event) => {
          event.preventDefault();
          pressed('Link');
        }}
      >
        Link
      </a>
      <textarea aria-label="Note" />
      <form
        onSubmit={(event) => {
          event.preventDefault();
          pressed('Send');
        }}
      >
        <input aria-label="Subject" />
      </form>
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

  test('on a control marked to take one press per gesture presses it once', async () => {
    render(<Controls />);
    const user = pressingUser();
    await press(user, control('Turn'));
    await press(user, control('Turn'));
    expect(pressed.mock.calls).toEqual([['Turn']]);
    await passed(doubleClickMs);
    await press(user, control('Turn'));
    expect(pressed.mock.calls).toEqual([['Turn'], ['Turn']]);
  });
});

/** The key named `key` held down through ten repeats. */
const held = (key: string) => `{${key}>10}`;

describe('a key held down presses once, whatever the control; a new press of it presses again', () => {
  test.each(['Digit', 'Turn'])('Return on %s', async (name) => {
    render(<Controls />);
    const user = pressingUser();
    control(name).focus();
    await user.keyboard(held('Enter'));
    expect(pressed.mock.calls).toEqual([[name]]);
    await user.keyboard(held('Enter'));
    expect(pressed.mock.calls).toEqual([[name], [name]]);
  });

  test('Return on a toggle', async () => {
    render(<Controls />);
    const user = pressingUser();
    control('Toggle').focus();
    await user.keyboard(held('Enter'));
    expect(control('Toggle').getAttribute('aria-pressed')).toBe('true');
    await user.keyboard(held('Enter'));
    expect(control('Toggle').getAttribute('aria-pressed')).toBe('false');
  });

  test('Return on a link', async () => {
    render(<Controls />);
    const user = pressingUser();
    screen.getByRole('link', { name: 'Link' }).focus();
    await user.keyboard(held('Enter'));
    expect(pressed.mock.calls).toEqual([['Link']]);
  });

  test('Return in a one-line field sends its form once', async () => {
    render(<Controls />);
    const user = pressingUser();
    screen.getByRole('textbox', { name: 'Subject' }).focus();
    await user.keyboard(held('Enter'));
    expect(pressed.mock.calls).toEqual([['Send']]);
  });
});

// Typing is no press: a key held in a text field types as it repeats.
test.each([
  ['Space in a one-line field', 'Subject', '[Space>10]', ' '.repeat(10)],
  ['a letter in a one-line field', 'Subject', held('a'), 'a'.repeat(10)],
  ['Return in a text area', 'Note', held('Enter'), '\n'.repeat(10)],
  ['Space in a text area', 'Note', '[Space>10]', ' '.repeat(10)],
])('%s types with each repeat', async (_, field, keys, text) => {
  render(<Controls />);
  const user = pressingUser();
  const box = screen.getByRole('textbox', { name: field });
  box.focus();
  await user.keyboard(keys);
  expect(box).toHaveProperty('value', text);
});

// A finger's second tap drifts further than a mouse's second click.
describe.each([
  ['a click', 30, 'MouseLeft', ['Digit', 'Far']],
  ['a tap', 40, 'TouchA', ['Digit']],
  ['a tap', 60, 'TouchA', ['Digit', 'Far']],
])('%s on another control %i px away from the first, soon after it', (_, px, keys, presses) => {
  test(`presses ${presses.join(' then ')}`, async () => {
    render(<Controls />);
    const user = pressingUser();
    const at = (target: Element, dx: number) =>
      user.pointer({
        keys: `[${keys}]`,
        target,
        coords: { clientX: SPOT.clientX + dx, clientY: SPOT.clientY },
      });
    await at(control('Digit'), 0);
    await at(control('Far'), px);
    expect(pressed.mock.calls).toEqual(presses.map((name) => [name]));
  });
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
