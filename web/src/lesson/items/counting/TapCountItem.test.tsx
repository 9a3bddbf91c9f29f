import { fireEvent, screen } from '@testing-library/react';
import { useExperienceStore } from '../../../stores/experienceStore';
import { playSoundOnce } from '../../audio';
import {
  advance,
  makeItem,
  renderItem,
  resetLessonStores,
  settle,
  stubContent,
} from '../../testing/lessonTestKit';
import { TapCountItem } from './TapCountItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

const choiceTexts = () =>
  screen
    .getAllByRole('button')
    .filter((b) => /^\d+$/.test(b.textContent ?? ''))
    .map((b) => b.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  resetLessonStores();
  stubContent();
  vi.mocked(playSoundOnce).mockClear();
});
afterEach(() => vi.useRealTimers());

describe('TapCountItem', () => {
  it.each([
    [3, ['3', '2', '4']],
    [0, ['0', '1', '2']],
    [12, ['12', '11', '10']],
  ])('answer %i offers its neighbours within 0..10', (answer, expected) => {
    renderItem(TapCountItem, makeItem('tap_count', { answer, image_hint: 'quả táo' }));
    expect(choiceTexts()).toEqual(expected);
    expect(screen.queryAllByText('🍎')).toHaveLength(answer);
  });

  it('draws the shape to count its sides instead of glyphs', () => {
    renderItem(
      TapCountItem,
      makeItem('tap_count', { answer: 3, image_hint: 'hình', shape_hint: 'tam_giac' }),
    );
    expect(screen.getByTestId('shape-triangle').style.borderBottom).toContain('105px');
    expect(screen.queryByTestId('emoji-count')).toBeNull();
  });

  it('shows the stored picture with as many ⚪ as the answer', async () => {
    stubContent({}, ['assets/images/bai-test/1-2.jpg']);
    renderItem(TapCountItem, makeItem('tap_count', { answer: 4, image_hint: 'quả táo' }));
    await settle();
    expect(document.querySelector('img')?.getAttribute('src')).toBe(
      'zeb://localhost/assets/images/bai-test/1-2.jpg',
    );
    expect(screen.getAllByText('⚪')).toHaveLength(4);
  });

  it('runs the answer cycle: one wrong sound, the right sound, onSolved(false) after 900 ms', async () => {
    useExperienceStore.setState({ sfx: { correct: 'ok.mp3', wrong: 'no.mp3', celebrate: null } });
    const onSolved = vi.fn();
    renderItem(TapCountItem, makeItem('tap_count', { answer: 3, image_hint: 'táo' }), onSolved);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    fireEvent.click(screen.getByRole('button', { name: '4' }));
    expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
    expect(vi.mocked(playSoundOnce).mock.calls).toEqual([['no.mp3']]);

    fireEvent.click(screen.getByRole('button', { name: '3' }));
    expect(screen.getByText('🎉 Giỏi quá!')).toBeTruthy();
    expect(vi.mocked(playSoundOnce).mock.calls).toEqual([['no.mp3'], ['ok.mp3']]);
    expect((screen.getByRole('button', { name: '2' }) as HTMLButtonElement).disabled).toBe(true);
    advance(899);
    expect(onSolved).not.toHaveBeenCalled();
    advance(1);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it('reports nothing once its screen is gone', () => {
    const onSolved = vi.fn();
    const view = renderItem(TapCountItem, makeItem('tap_count', { answer: 1 }), onSolved);
    fireEvent.click(screen.getByRole('button', { name: '1' }));
    view.unmount();
    advance(2000);
    expect(onSolved).not.toHaveBeenCalled();
  });
});
