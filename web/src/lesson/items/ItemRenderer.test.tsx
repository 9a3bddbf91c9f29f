import { fireEvent, screen } from '@testing-library/react';
import { makeItem, renderItem, resetLessonStores, stubContent } from '../testing/lessonTestKit';
import { ITEM_TYPES, type ItemType, type LessonItem } from '../types';
import { ItemRenderer, rendererFor } from './ItemRenderer';

vi.mock('../../bridge');
vi.mock('../audio');

beforeEach(() => {
  resetLessonStores();
  stubContent();
});

describe('ItemRenderer', () => {
  it('has a renderer for every one of the 49 types', () => {
    expect(ITEM_TYPES).toHaveLength(49);
    for (const type of ITEM_TYPES) expect(rendererFor(type)).toBeTypeOf('function');
    expect(rendererFor('tap_bigger')).toBe(rendererFor('tap_smaller'));
  });

  it('offers the way on, instead of a trap, when an item that needs its answer has none', () => {
    for (const type of ['tap_count', 'drag_group'] as const) {
      const onSolved = vi.fn();
      const { unmount } = renderItem(ItemRenderer, makeItem(type, { answer: undefined }), onSolved);
      expect(screen.getByText(/thiếu đáp án/)).toBeTruthy();
      fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
      fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
      expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
      unmount();
    }
  });

  const twoBars = { options: ['bút chì màu đỏ', 'bút chì màu vàng'], group_a: 9, group_b: 5 };
  it.each([
    ['xem_gio without an answer', makeItem('xem_gio', { gio: 3, options: [2, 3] }), false],
    [
      'tien_viet_nam with a null answer',
      makeItem('tien_viet_nam', { answer: null as never }),
      false,
    ],
    ['do_do_dai without a whole length', makeItem('do_do_dai', { group_a: 7.5, answer: 7 }), false],
    ['do_do_dai with a length and no answer', makeItem('do_do_dai', { group_a: 7 }), true],
    [
      'so_sanh_do_dai whose answer names neither bar',
      makeItem('so_sanh_do_dai', { ...twoBars, answer: 'bút chì màu xanh' }),
      false,
    ],
    [
      'so_sanh_can whose answer names the second scale',
      makeItem('so_sanh_can', { options: ['A', 'B', 'C'], answer: 'B' }),
      true,
    ],
    [
      'so_sanh_can whose answer names a third option',
      makeItem('so_sanh_can', { options: ['A', 'B', 'C'], answer: 'C' }),
      false,
    ],
  ])('%s is playable: %s', (_, item, playable) => {
    const onSolved = vi.fn();
    renderItem(ItemRenderer, item, onSolved);
    expect(screen.queryByText(/thiếu đáp án/) === null).toBe(playable);
    if (!playable) {
      fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
      expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
    }
  });

  it('fails loudly on a type outside the 49, so the error screen shows', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const unknown = { type: 've_tranh' as ItemType, audio: 'Vẽ' } as LessonItem;
    expect(() => renderItem(ItemRenderer, unknown)).toThrow(/ve_tranh/);
  });
});
