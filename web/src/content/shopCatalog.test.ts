import { readShopItems } from './shopCatalog';

test('only items the shop can offer and the store can sell are kept, in order', () => {
  const good = { id: 'mu', name: 'Mũ', price: 0, category: 'look' };
  const raw = [
    good,
    { ...good, id: 'hat', category: 'hat' },
    'mu',
    null,
    [good],
    { ...good, id: 7 },
    { ...good, name: null },
    { ...good, price: '5' },
    { ...good, price: -1 },
    { ...good, price: Number.NaN },
    { ...good, price: Number.POSITIVE_INFINITY },
    { id: 'ca', name: 'Cá', price: 12.5, category: 'pet', extra: true },
  ];
  expect(readShopItems(raw)).toEqual([
    good,
    { id: 'ca', name: 'Cá', price: 12.5, category: 'pet' },
  ]);
});
