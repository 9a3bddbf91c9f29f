import { render, screen, within } from '@testing-library/react';
import { doubleClickMs, fakeHost } from '../../bridge/fake';
import { useProfileStore } from '../../stores/profileStore';
import {
  onFakeClock,
  passed,
  pressingUser,
  withGestureGuard,
  type PressingUser,
} from '../../testing/presses';
import { ProfilesSection } from './ProfilesSection';

vi.mock('../../bridge');

const ASK = '🗑 Xoá hồ sơ';
const CONFIRM = 'Bấm lần nữa để xoá hẳn';
// Where the pointer stands: every press of a gesture lands on the same spot.
const SPOT = { clientX: 600, clientY: 300 };

const family = (names: string[]) =>
  useProfileStore.setState({
    profiles: names.map((name, i) => ({
      id: `p${i}`,
      name,
      avatar: null,
      createdAt: '2026-01-01',
    })),
    activeProfileId: 'p0',
  });
const names = () => useProfileStore.getState().profiles.map((p) => p.name);
const rowOf = (name: string) => {
  const id = useProfileStore.getState().profiles.find((p) => p.name === name)!.id;
  return within(screen.getByTestId(`profile-${id}`));
};

onFakeClock();
withGestureGuard();
beforeEach(() => {
  fakeHost.reset();
  family(['An', 'Bình', 'Chi', 'Dũng']);
});

const click = (user: PressingUser, target: Element) =>
  user.pointer({ keys: '[MouseLeft]', target, coords: SPOT });

/** Asks to delete `name` and waits until a press deletes her. */
async function ask(user: PressingUser, name: string) {
  await click(user, rowOf(name).getByRole('button', { name: ASK }));
  await passed(doubleClickMs);
}

const typingIn = () => document.activeElement instanceof HTMLInputElement;

const deleteButtonOf = (name: string) => () => rowOf(name).getByRole('button', { name: ASK });
const addButton = () => screen.getByRole('button', { name: /^\+ Thêm bé/ });

// What the row below (or, for the last row, the row above and the button
// under the list) brings under the pointer as the deleted child's row goes.
describe.each([
  ['Bình', "the next child's delete button", deleteButtonOf('Chi')],
  ['Bình', "the next child's name field", () => rowOf('Chi').getByRole('textbox')],
  [
    'Dũng',
    'the picture button of the child above',
    () => rowOf('Chi').getByRole('button', { name: 'Đổi ảnh' }),
  ],
  ['Dũng', '"+ Thêm bé"', addButton],
] satisfies [string, string, () => HTMLElement][])(
  'a double-click deleting %s',
  (child, what, under) => {
    test(`presses nothing with its rest: ${what}`, async () => {
      render(<ProfilesSection />);
      const user = pressingUser();
      await ask(user, child);
      await click(user, rowOf(child).getByRole('button', { name: CONFIRM }));
      await click(user, under());
      expect(names()).toEqual(['An', 'Bình', 'Chi', 'Dũng'].filter((n) => n !== child));
      expect(screen.queryByRole('button', { name: CONFIRM })).toBeNull();
      expect(fakeHost.calls('plugin:dialog|open')).toEqual([]);
      expect(typingIn()).toBe(false);
    });
  },
);

test('three double-clicks 1.5 s apart on one spot delete one child; a press after the wait still counts', async () => {
  render(<ProfilesSection />);
  const user = pressingUser();
  // Each double-click's second press lands on the button standing there by then.
  const at = [
    deleteButtonOf('Bình'),
    () => rowOf('Bình').getByRole('button', { name: CONFIRM }),
    deleteButtonOf('Chi'),
  ];
  await click(user, at[0]!());
  await click(user, at[1]!());
  await passed(1500);
  await click(user, at[1]!());
  await click(user, at[2]!());
  expect(names()).toEqual(['An', 'Chi', 'Dũng']);
  await passed(1500);
  await click(user, at[2]!());
  await click(user, rowOf('Chi').getByRole('button', { name: CONFIRM }));
  expect(names()).toEqual(['An', 'Chi', 'Dũng']);
  // Chi's deletion is asked for, and a press of its own deletes her.
  await passed(1500);
  await click(user, rowOf('Chi').getByRole('button', { name: CONFIRM }));
  expect(names()).toEqual(['An', 'Dũng']);
});

test('after a deletion by mouse no name field takes the keys', async () => {
  render(<ProfilesSection />);
  const user = pressingUser();
  await ask(user, 'Bình');
  await click(user, rowOf('Bình').getByRole('button', { name: CONFIRM }));
  expect(typingIn()).toBe(false);
  await user.keyboard('x');
  await user.tab();
  expect(names()).toEqual(['An', 'Chi', 'Dũng']);
});

test('each deletion is told, though two children share a name', async () => {
  family(['An', 'Na', 'Na']);
  render(<ProfilesSection />);
  const region = screen.getByRole('status');
  expect(region.textContent).toBe('');
  const told: string[] = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) told.push(node.textContent ?? '');
    }
  }).observe(region, { childList: true, subtree: true });

  const user = pressingUser();
  for (const id of ['p1', 'p2']) {
    const row = within(screen.getByTestId(`profile-${id}`));
    await click(user, row.getByRole('button', { name: ASK }));
    await passed(doubleClickMs);
    await click(user, row.getByRole('button', { name: CONFIRM }));
    await passed(doubleClickMs);
  }
  expect(told).toEqual(['Đã xoá hồ sơ của Na.', 'Đã xoá hồ sơ của Na.']);
});
