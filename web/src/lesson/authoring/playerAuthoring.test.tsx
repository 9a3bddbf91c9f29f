import { act, fireEvent, screen } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import { LessonScreen } from '../LessonScreen';
import { authoringLesson } from '../testing/authoringTestKit';
import {
  makeItem,
  renderInEnvironment,
  resetLessonStores,
  stubContent,
} from '../testing/lessonTestKit';

vi.mock('../../bridge');
vi.mock('../audio');

const count = makeItem('tap_count', { audio: 'Có mấy quả táo?', answer: 1, image_hint: 'quả táo' });

async function openLesson(authoring: boolean) {
  stubContent({ 'lessons/1.1.json': authoringLesson([count]) });
  fakeHost.setAuthoringMode(authoring);
  fakeHost.handle('save_lesson', () => null);
  renderInEnvironment(<LessonScreen lessonId="1.1" onDone={vi.fn()} onNext={vi.fn()} />);
  await screen.findByRole('progressbar');
}

const headerControls = () =>
  [...document.querySelectorAll('header > *')].map(
    (e) => e.getAttribute('aria-label') ?? e.getAttribute('role') ?? e.textContent,
  );

beforeEach(() => resetLessonStores());

test('in learner mode the header has no authoring buttons', async () => {
  await openLesson(false);
  await act(async () => undefined);
  expect(headerControls()).toEqual(['Thoát bài', 'progressbar']);
});

test('in authoring mode a quick edit replays the same screen afresh with the edited item', async () => {
  await openLesson(true);
  await screen.findByRole('button', { name: '🛠️ Sửa nhanh' });
  expect(headerControls()).toEqual([
    'Thoát bài',
    'progressbar',
    '🛠️ Sửa nhanh',
    '🖼️ Ảnh & âm thanh',
  ]);
  fireEvent.click(screen.getByRole('button', { name: 'Tiếp tục →' }));
  fireEvent.click(await screen.findByRole('button', { name: '0' }));
  expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();

  fireEvent.click(screen.getByRole('button', { name: '🛠️ Sửa nhanh' }));
  const box = screen.getByRole('textbox', { name: 'JSON' });
  fireEvent.change(box, { target: { value: JSON.stringify({ ...count, audio: 'Đếm lại nhé' }) } });
  await act(async () => screen.getByRole('button', { name: '💾 Lưu & áp dụng ngay' }).click());

  expect(screen.getByText('Đếm lại nhé')).toBeTruthy();
  expect(screen.queryByText('Có mấy quả táo?')).toBeNull();
  expect(screen.queryByText('🤔 Thử lại nhé')).toBeNull();
  expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('50');
});
