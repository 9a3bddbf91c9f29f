import { fireEvent, screen } from '@testing-library/react';
import { makeItem, renderItem, resetLessonStores, stubContent } from '../testing/lessonTestKit';
import { ITEM_TYPES, type ItemType, type LessonItem } from '../types';
import { ItemRenderer, rendererFor } from './ItemRenderer';
import { PendingItem } from './PendingItem';

vi.mock('../../bridge', () => import('../../bridge/fake'));
vi.mock('../audio', () => ({ playSoundOnce: vi.fn(), stopAllAudio: vi.fn() }));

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

  it('shows a placeholder for a type whose renderer is still missing, with a way on', () => {
    const onSolved = vi.fn();
    expect(rendererFor('xem_gio')).toBe(PendingItem);
    renderItem(ItemRenderer, makeItem('xem_gio', { gio: '3:00' }), onSolved);
    expect(screen.getByText(/Dạng bài “xem_gio” chưa có/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
    fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
  });

  it('offers the way on, instead of a trap, when an item that needs its answer has none', () => {
    for (const type of ['tap_count', 'drag_group'] as const) {
      const onSolved = vi.fn();
      const { unmount } = renderItem(ItemRenderer, makeItem(type, { answer: undefined }), onSolved);
      expect(screen.getByText(/thiếu đáp án/)).toBeTruthy();
      fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
      expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
      unmount();
    }
  });

  it('fails loudly on a type outside the 49, so the error screen shows', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const unknown = { type: 've_tranh' as ItemType, audio: 'Vẽ' } as LessonItem;
    expect(() => renderItem(ItemRenderer, unknown)).toThrow(/ve_tranh/);
  });
});
