import { fireEvent, screen } from '@testing-library/react';
import { useExperienceStore } from '../stores/experienceStore';
import { useProgressStore } from '../stores/progressStore';
import { stopAllAudio } from './audio';
import { LessonScreen } from './LessonScreen';
import {
  advance,
  makeItem,
  renderInEnvironment,
  resetLessonStores,
  settle,
  stubContent,
} from './testing/lessonTestKit';
import type { Lesson, LessonStep } from './types';

vi.mock('../bridge');
vi.mock('./audio');

const countItem = makeItem('tap_count', { answer: 1, image_hint: 'quả táo' });
const step = (loai: string, items = 1): LessonStep => ({
  loai,
  items: Array(items).fill(countItem),
});
const explore: LessonStep = {
  loai: 'kham_pha',
  noi_dung: { audio: 'Nghe nhé', visual: 'Hai quả táo trên bàn.', giai_thich: 'Đếm **táo**' },
  items: [],
};
const lesson = (cac_buoc: LessonStep[], lesson_id = '1.1'): Lesson => ({
  lesson_id,
  chu_de: 1,
  ten_bai: 'Bài thử',
  cac_buoc,
});

function open(id: string, document: unknown, assets: string[] = []) {
  stubContent({ [`lessons/${id}.json`]: document }, assets);
  const onDone = vi.fn();
  const onNext = vi.fn();
  renderInEnvironment(<LessonScreen lessonId={id} onDone={onDone} onNext={onNext} />);
  return { onDone, onNext };
}

/** Answers the item on screen once it shows, right at once or after one wrong tap. */
async function answer(firstTryRight: boolean) {
  await settle();
  if (!firstTryRight) fireEvent.click(screen.getByRole('button', { name: '0' }));
  fireEvent.click(screen.getByRole('button', { name: '1' }));
  advance(900);
}

const progressWidth = () => screen.getByRole('progressbar').getAttribute('aria-valuenow');

beforeEach(() => {
  vi.useFakeTimers();
  resetLessonStores();
  vi.mocked(stopAllAudio).mockClear();
});
afterEach(() => vi.useRealTimers());

describe('LessonScreen loading', () => {
  it('shows the loading text, then plays', async () => {
    open('1.1', lesson([step('luyen_tap')]));
    expect(screen.getByText('Đang tải bài học...')).toBeTruthy();
    await settle();
    expect(screen.getByText(countItem.audio)).toBeTruthy();
  });

  it.each([
    ['missing', undefined],
    ['not JSON', new Response('{oops', { status: 200 })],
    ['a server error', new Response('{}', { status: 500 })],
  ])('shows the not-found view when the document is %s', async (_, body) => {
    stubContent(body === undefined ? {} : { 'lessons/1.1.json': body });
    const onDone = vi.fn();
    renderInEnvironment(<LessonScreen lessonId="1.1" onDone={onDone} onNext={vi.fn()} />);
    await settle();
    expect(screen.getByText('Chưa tìm thấy bài học này.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Quay lại' }));
    expect(onDone).toHaveBeenCalledOnce();
  });

  it('starts again from loading when its lesson id changes after a summary', async () => {
    const screenFor = (id: string) => (
      <LessonScreen lessonId={id} onDone={vi.fn()} onNext={vi.fn()} />
    );
    stubContent({
      'lessons/1.1.json': lesson([step('luyen_tap')]),
      'lessons/1.2.json': lesson([step('luyen_tap')], '1.2'),
    });
    const view = renderInEnvironment(screenFor('1.1'));
    await settle();
    await answer(true);
    view.rerender(screenFor('1.2'));
    expect(screen.getByText('Đang tải bài học...')).toBeTruthy();
    await settle();
    expect(screen.getByText(countItem.audio)).toBeTruthy();
  });

  it('treats a lesson without screens as not found and records nothing', async () => {
    const { onDone } = open('1.1', lesson([]));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Quay lại' }));
    expect(onDone).toHaveBeenCalledOnce();
    expect(useProgressStore.getState().lessons).toEqual({});
  });
});

describe('LessonScreen scoring', () => {
  it.each([
    ['no test steps', [step('luyen_tap', 2)], [false, false], '⭐⭐⭐', 'Đúng 100%', 3],
    [
      'three of four test items right',
      [step('kiem_tra', 4)],
      [true, false, true, true],
      '⭐⭐☆',
      'Đúng 75%',
      2,
    ],
    [
      'a last test item wrong at first',
      [step('luyen_tap'), step('kiem_tra')],
      [true, false],
      '☆☆☆',
      'Đúng 0%',
      0,
    ],
    ['a last test item right', [step('kiem_tra')], [true], '⭐⭐⭐', 'Đúng 100%', 3],
  ])('%s', async (_, steps, answers, stars, line, storedStars) => {
    open('1.1', lesson(steps));
    await settle();
    for (const right of answers) await answer(right);
    expect(screen.getByText(stars)).toBeTruthy();
    expect(screen.getByText(line)).toBeTruthy();
    expect(useProgressStore.getState().lessons['1.1']?.stars).toBe(storedStars);
    expect(useProgressStore.getState().coins).toBe(storedStars * 10);
  });

  it('moves the progress track forward, never to 100 %, and stops the sound at each change', async () => {
    open('1.1', lesson([explore, step('luyen_tap', 2)]));
    await settle();
    expect(progressWidth()).toBe('0');
    const placeholder = screen.getByTestId('explore-placeholder');
    expect(placeholder.textContent).toBe('Hai quả táo trên bàn.');
    expect([placeholder.style.width, placeholder.style.height]).toEqual(['256px', '160px']);
    fireEvent.click(screen.getByRole('button', { name: 'Tiếp tục →' }));
    expect(progressWidth()).toBe('33');
    expect(stopAllAudio).toHaveBeenCalledTimes(1);
    await answer(true);
    expect(progressWidth()).toBe('67');
  });

  it('leaves a skipped item without an answer out of the test score', async () => {
    const unanswerable = makeItem('xem_gio', { gio: 3 });
    open('1.1', lesson([{ loai: 'kiem_tra', items: [countItem, unanswerable] }]));
    await settle();
    await answer(false);
    fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
    expect(screen.getByText('Đúng 0%')).toBeTruthy();
  });

  it('a lesson whose every test item is skipped records nothing and pays nothing', async () => {
    const unanswerable = makeItem('xem_gio', { gio: 3 });
    const coins = useProgressStore.getState().coins;
    open('1.1', lesson([step('luyen_tap'), { loai: 'kiem_tra', items: [unanswerable] }]));
    await settle();
    await answer(true);
    fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
    expect(screen.getByText('Bài này chưa có câu hỏi nào làm được.')).toBeTruthy();
    expect(screen.queryByText(/Đúng \d+%/)).toBeNull();
    expect(useProgressStore.getState().lessons).toEqual({});
    expect(useProgressStore.getState().coins).toBe(coins);
  });

  it('a lesson of one explore step finishes with score 1', async () => {
    open('1.1', lesson([explore]));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Tiếp tục →' }));
    expect(screen.getByText('Đúng 100%')).toBeTruthy();
  });
});

describe('LessonScreen leaving', () => {
  it('records nothing on exit, even right after a right answer', async () => {
    const { onDone } = open('1.1', lesson([step('kiem_tra')]));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: '1' }));
    fireEvent.click(screen.getByRole('button', { name: 'Thoát bài' }));
    expect(stopAllAudio).toHaveBeenCalled();
    expect(onDone).toHaveBeenCalledOnce();
    advance(2000);
    expect(useProgressStore.getState().lessons).toEqual({});
  });
});

describe('LessonScreen summary', () => {
  it('offers the next lesson of the grade and goes home', async () => {
    useExperienceStore.setState({ encouragementImages: ['a.jpg', 'b.jpg'] });
    const { onDone, onNext } = open('1.1', lesson([step('kiem_tra')]));
    await settle();
    await answer(true);
    expect(screen.getByText('🎉 Tự hào về con lắm!')).toBeTruthy();
    expect(document.querySelector('img')?.getAttribute('src')).toBe('b.jpg');
    fireEvent.click(screen.getByRole('button', { name: 'Về trang chủ' }));
    expect(onDone).toHaveBeenCalledOnce();
    expect(onNext).not.toHaveBeenCalled();
  });

  it.each([
    ['the next lesson when the packs hold it', ['1.2', '1.3'], [], '1.2'],
    ['past a lesson no pack holds', ['1.3'], ['1.2'], '1.3'],
    ['home when the next held lesson is still locked', ['1.3'], [], null],
    ['home when no later lesson of the grade is held', [], [], null],
  ])('"Bài tiếp theo ▶️" goes to %s', async (_, held, completed, expected) => {
    useProgressStore.setState({
      lessons: Object.fromEntries(
        completed.map((id) => [id, { completed: true, bestScore: 1, stars: 3 }]),
      ),
    });
    stubContent({
      'lessons/1.1.json': lesson([step('luyen_tap')]),
      ...Object.fromEntries(held.map((id) => [`lessons/${id}.json`, lesson([], id)])),
    });
    const onDone = vi.fn();
    const onNext = vi.fn();
    renderInEnvironment(<LessonScreen lessonId="1.1" onDone={onDone} onNext={onNext} />);
    await settle();
    await answer(true);
    fireEvent.click(screen.getByRole('button', { name: 'Bài tiếp theo ▶️' }));
    await settle();
    if (expected === null) {
      expect(onDone).toHaveBeenCalledOnce();
      expect(onNext).not.toHaveBeenCalled();
    } else {
      expect(onNext).toHaveBeenCalledWith(expected);
      expect(onDone).not.toHaveBeenCalled();
    }
  });

  it.each(['10.4', 'g5-12.8', 'khong-co'])('offers no next lesson after %s', async (id) => {
    open(id, lesson([step('luyen_tap')], id));
    await settle();
    await answer(true);
    expect(screen.getByRole('button', { name: 'Về trang chủ' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Bài tiếp theo ▶️' })).toBeNull();
    expect(useProgressStore.getState().lessons[id]?.completed).toBe(true);
  });

  it('looks media up under the document id and records under the router id', async () => {
    open('1.2', lesson([explore], 'doc-id'), ['assets/images/doc-id/0-0.jpg']);
    await settle();
    await settle();
    expect(document.querySelector('img')?.getAttribute('src')).toBe(
      'zeb://localhost/assets/images/doc-id/0-0.jpg',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Tiếp tục →' }));
    expect(Object.keys(useProgressStore.getState().lessons)).toEqual(['1.2']);
  });
});
