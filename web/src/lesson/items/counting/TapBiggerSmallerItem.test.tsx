import { fireEvent, screen } from '@testing-library/react';
import {
  advance,
  makeItem,
  renderItem,
  setUpItemTests,
  settle,
  stubContent,
} from '../../testing/lessonTestKit';
import { TapBiggerSmallerItem } from './TapBiggerSmallerItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

const digitLibrary = Array.from({ length: 10 }, (_, d) => ({
  key: `so_${d}`,
  label: String(d),
  svg: `<svg><text>${d}</text></svg>`,
  default_width: 44,
  default_height: 44,
}));

setUpItemTests();

const cards = () => screen.getAllByTestId('quantity-card');

describe('TapBiggerSmallerItem', () => {
  it('keeps the stored order and judges by the answer', () => {
    const onSolved = vi.fn();
    renderItem(
      TapBiggerSmallerItem,
      makeItem('tap_bigger', { options: [79, 81], answer: 81 }),
      onSolved,
    );
    expect(cards().map((c) => c.textContent?.replace(/\D/g, '').slice(-2))).toEqual(['79', '81']);
    fireEvent.click(cards()[0]!);
    expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
    fireEvent.click(cards()[1]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it('draws 45 with digit icons when the library holds all ten', async () => {
    stubContent({ 'svg-library.json': digitLibrary });
    renderItem(
      TapBiggerSmallerItem,
      makeItem('tap_smaller', { options: [45, 50], answer: 45, image_hint: 'quả táo' }),
    );
    await settle();
    await settle();
    expect(screen.getAllByTestId('svg-icon-so_4')).toHaveLength(1);
    expect(screen.getAllByTestId('svg-icon-so_5')).toHaveLength(2);
    expect(screen.queryByText('🍎')).toBeNull();
  });

  it('falls back to glyphs without digit icons', async () => {
    stubContent({ 'svg-library.json': digitLibrary.slice(1) });
    renderItem(
      TapBiggerSmallerItem,
      makeItem('tap_smaller', { options: [45, 3], answer: 3, image_hint: 'quả táo' }),
    );
    await settle();
    expect(screen.getAllByText('🍎')).toHaveLength(48);
  });

  it('offers the answer even when the options miss it', () => {
    const onSolved = vi.fn();
    renderItem(
      TapBiggerSmallerItem,
      makeItem('tap_bigger', { options: [3, 5], answer: 7 }),
      onSolved,
    );
    fireEvent.click(cards()[2]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledWith(true);
  });
});
