import { act, render, screen, within } from '@testing-library/react';
import { doubleClickMs } from '../../bridge/fake';
import { useInventoryStore } from '../../stores/inventoryStore';
import {
  onFakeClock,
  passed,
  pressingUser,
  quickGestures,
  withGestureGuard,
  type Press,
} from '../../testing/presses';
import { serveShopCatalog } from '../../testing/shopFixture';
import { CollectionScreen } from './CollectionScreen';

vi.mock('../../bridge');

onFakeClock();

afterEach(() => vi.unstubAllGlobals());

const own = (ids: string[], look: string | null = null) =>
  useInventoryStore.setState({
    ownedItemIds: ids,
    equipped: { look, background: null, pet: null },
  });
const looks = () => screen.getByRole('region', { name: '👕 Trang phục' });
const tile = (name: string) => within(looks()).getByRole('button', { name: new RegExp(name) });
const worn = () => useInventoryStore.getState().equipped.look;

test('owned items by category in catalog order; pressing equips, replaces and takes off', async () => {
  serveShopCatalog();
  own(['ga', 'khan', 'mu']);
  render(<CollectionScreen onBack={vi.fn()} />);
  const user = pressingUser();
  await screen.findByRole('region', { name: '👕 Trang phục' });
  expect(screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent)).toEqual([
    '👕 Trang phục',
    '🐾 Thú cưng',
  ]);
  expect(within(looks()).queryByRole('button', { name: 'Bỏ ra' })).toBeNull();

  await user.click(tile('Mũ'));
  expect(worn()).toBe('mu');
  expect(within(tile('Mũ')).getByText('✓ Đang dùng')).toBeTruthy();
  expect(tile('Mũ').style.border).toBe('3px solid var(--color-sun)');
  await user.click(tile('Khăn'));
  expect(worn()).toBe('khan');
  expect(within(looks()).getAllByText('✓ Đang dùng')).toHaveLength(1);
  // A press of its own, after the double-click time.
  await passed(doubleClickMs);
  await user.click(tile('Khăn'));
  expect(worn()).toBeNull();

  await user.click(tile('Mũ'));
  await user.click(within(looks()).getByRole('button', { name: 'Bỏ ra' }));
  expect(worn()).toBeNull();
});

test('"Bỏ ra" also takes off an item the catalog no longer lists', async () => {
  serveShopCatalog();
  own(['mu', 'non-le'], 'non-le');
  render(<CollectionScreen onBack={vi.fn()} />);
  const user = pressingUser();
  await screen.findByRole('region', { name: '👕 Trang phục' });
  expect(within(looks()).queryByText('✓ Đang dùng')).toBeNull();
  await user.click(within(looks()).getByRole('button', { name: 'Bỏ ra' }));
  expect(worn()).toBeNull();
  expect(screen.queryByRole('button', { name: 'Bỏ ra' })).toBeNull();
});

test.each([
  ['nothing owned', [] as string[]],
  ['only items the catalog dropped', ['non-le']],
])('%s: the empty collection note', async (_, ids) => {
  serveShopCatalog();
  act(() => own(ids));
  render(<CollectionScreen onBack={vi.fn()} />);
  expect(
    await screen.findByText('Chưa có món đồ nào — ghé Cửa hàng đổi thưởng bằng xu nhé!'),
  ).toBeTruthy();
});

// Each would take off what its first press put on. A held key's repeats are
// the page's to stop, as in the app.
describe('the rest of a gesture', () => {
  withGestureGuard();
  test.each([
    ...quickGestures,
    [
      'a slow double-click, its clicks closer than the wait',
      async (user, target) => {
        for (let i = 0; i < 2; i++) {
          await user.click(target);
          await passed(doubleClickMs * 0.6);
        }
      },
    ],
  ] satisfies [string, Press][])('%s on an item leaves it worn', async (_, press) => {
    serveShopCatalog();
    own(['mu']);
    render(<CollectionScreen onBack={vi.fn()} />);
    await screen.findByRole('region', { name: '👕 Trang phục' });
    const user = pressingUser();
    await press(user, tile('Mũ'));
    expect(worn()).toBe('mu');
    await passed(doubleClickMs);
    await user.click(tile('Mũ'));
    expect(worn()).toBeNull();
  });
});
