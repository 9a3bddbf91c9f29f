import { act, render, screen, within } from '@testing-library/react';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProgressStore } from '../../stores/progressStore';
import { serveShopCatalog, SHOP_ITEMS } from '../../testing/shopFixture';
import { ShopScreen } from './ShopScreen';

vi.mock('../../bridge');

beforeEach(() => {
  useProgressStore.setState({ coins: 50 });
  useInventoryStore.setState({
    ownedItemIds: [],
    equipped: { look: null, background: null, pet: null },
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const card = (id: string) => screen.getByTestId(`shop-item-${id}`);
const buttonOf = (id: string) => within(card(id)).getByRole('button');
/** The card's "Chưa đủ xu": 'shown', or 'kept' hidden in its place, never gone. */
const outOfReachLine = (id: string) =>
  getComputedStyle(within(card(id)).getByText('Chưa đủ xu')).visibility === 'hidden'
    ? 'kept'
    : 'shown';
const showShop = async () => {
  render(<ShopScreen onBack={vi.fn()} onOpenCollection={vi.fn()} />);
  await screen.findByTestId('shop-item-mu');
};

test('the catalog is fetched once, fresh; its categories stand in order, "hat" in none', async () => {
  const fetched = serveShopCatalog([
    ...SHOP_ITEMS,
    { id: 'non', name: 'Nón', price: 1, category: 'hat' },
  ]);
  await showShop();
  expect(fetched).toHaveLength(1);
  expect(fetched[0]).toMatch(/^zeb:\/\/localhost\/shop\.json\?v=\d+$/);
  expect(screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent)).toEqual([
    '👕 Trang phục',
    '🖼 Phông nền',
    '🐾 Thú cưng',
  ]);
  expect(screen.queryByText('Nón')).toBeNull();
  expect(within(card('troi')).getByRole('img', { name: 'Bầu trời' }).getAttribute('src')).toBe(
    'zeb://localhost/assets/shop/troi.jpg',
  );
});

test('with 50 coins: 50 buys and leaves 0, "🎉 Đổi xong!" for 1,200 ms; 51 is out of reach, and 5 once 50 is spent', async () => {
  serveShopCatalog();
  await showShop();
  expect(outOfReachLine('khan')).toBe('shown');
  expect(outOfReachLine('ga')).toBe('kept');
  expect(buttonOf('khan')).toHaveProperty('disabled', true);
  expect(buttonOf('mu').textContent).toBe('🪙 50');

  vi.useFakeTimers();
  act(() => buttonOf('mu').click());
  expect(screen.getByTestId('coins').textContent).toBe('🪙 0');
  expect(outOfReachLine('ga')).toBe('shown');
  expect(useInventoryStore.getState().ownedItemIds).toEqual(['mu']);
  expect(buttonOf('mu').textContent).toBe('🎉 Đổi xong!');
  expect(buttonOf('mu')).toHaveProperty('disabled', true);
  act(() => vi.advanceTimersByTime(1199));
  expect(buttonOf('mu').textContent).toBe('🎉 Đổi xong!');
  act(() => vi.advanceTimersByTime(1));
  expect(buttonOf('mu').textContent).toBe('✓ Đã có');
  expect(outOfReachLine('mu')).toBe('kept');
});

test('coins and prices are drawn grouped: 12.500 coins, an item of 1.500', async () => {
  useProgressStore.setState({ coins: 12500 });
  serveShopCatalog([{ id: 'mu', name: 'Mũ', price: 1500, category: 'look' }]);
  await showShop();
  expect(screen.getByTestId('coins').textContent).toBe('🪙 12.500');
  expect(buttonOf('mu').textContent).toBe('🪙 1.500');
});

test.each([
  ['a failed fetch', 500, SHOP_ITEMS],
  ['a body that is not an array', 200, { items: SHOP_ITEMS }],
  ['no usable item', 200, [{ id: 'x', name: 'X', price: 1, category: 'hat' }]],
])('%s: the shop says it has nothing yet', async (_, status, body) => {
  serveShopCatalog(body, status);
  render(<ShopScreen onBack={vi.fn()} onOpenCollection={vi.fn()} />);
  expect(screen.getByText('Đang tải...')).toBeTruthy();
  expect(await screen.findByText('Cửa hàng chưa có món đồ nào. Quay lại sau nhé!')).toBeTruthy();
});
