import { fireEvent, screen } from '@testing-library/react';
import { advance, makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { DragGroupItem } from './DragGroupItem';
import { drop } from './testing';

vi.mock('@dnd-kit/core', async (original) =>
  (await import('./testing')).withDropRecorder(await original()),
);
vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

describe('DragGroupItem', () => {
  it('asks nothing until both groups are in the bowl, then judges the taps', () => {
    const onSolved = vi.fn();
    const item = makeItem('drag_group', {
      group_a: 3,
      group_b: 2,
      operation: 'tach',
      answer: 5,
      image_hint: 'con cá',
    });
    renderItem(DragGroupItem, item, onSolved);
    expect(screen.getByText('Kéo nhóm vào đây')).toBeTruthy();

    drop('group-a', 'bowl');
    drop('group-a', 'bowl');
    drop('group-b', null);
    expect(screen.queryByTestId('group-a')).toBeNull();
    expect(screen.getByTestId('group-b')).toBeTruthy();
    expect(screen.getByTestId('bowl').querySelectorAll('span')).toHaveLength(3);
    expect(screen.queryByText(/Chúng ta có mấy/)).toBeNull();

    drop('group-b', 'bowl');
    expect(screen.getByTestId('bowl').querySelectorAll('span')).toHaveLength(5);
    expect(screen.getByText('Chúng ta có mấy con cá?')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '4' }));
    fireEvent.click(screen.getByRole('button', { name: '5' }));
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it('asks about "quả" without an image hint', () => {
    renderItem(
      DragGroupItem,
      makeItem('drag_group', { group_a: 1, group_b: 1, answer: 2, image_hint: null }),
    );
    drop('group-a', 'bowl');
    drop('group-b', 'bowl');
    expect(screen.getByText('Chúng ta có mấy quả?')).toBeTruthy();
    expect(screen.getByTestId('bowl').textContent).toBe('🔵🔵');
  });
});
