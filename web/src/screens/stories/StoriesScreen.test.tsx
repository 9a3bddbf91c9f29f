import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../../bridge/fake';
import { installSpeechStub } from '../../testing/speechStub';
import { StoriesScreen } from './StoriesScreen';

vi.mock('../../bridge');

const STORIES = [
  {
    id: 'cam',
    grade: 1,
    chu_de: 'Đếm',
    title: 'Vườn cam',
    pages: [{ text: 'Một.' }, { text: 'Hai.' }],
  },
  { id: 'keo', grade: 2, chu_de: 'Cộng qua 10', title: 'Hộp kẹo', pages: [{ text: 'Kẹo.' }] },
  { id: 'xe', grade: 2, chu_de: 'Bảng nhân', title: 'Xe buýt', pages: 'hỏng' },
  42,
];

let requests: { url: string; method: string }[];
beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('content_asset_exists', () => false);
  installSpeechStub();
  requests = [];
  vi.stubGlobal('fetch', (url: string, init?: RequestInit) => {
    requests.push({ url, method: init?.method ?? 'GET' });
    if (url.includes('stories.json')) return Promise.resolve(Response.json(STORIES));
    // Only the first story's pictures are pictures; the others answer JSON.
    const type = url.includes('story-cam/') ? 'image/jpeg' : 'application/json';
    return Promise.resolve(new Response(null, { headers: { 'content-type': type } }));
  });
});
afterEach(() => vi.unstubAllGlobals());

const cards = () => screen.queryAllByRole('button', { name: /trang$/ });
const titles = () => cards().map((card) => card.querySelector('.text-xl')!.textContent);
const chip = (group: string, name: string) =>
  within(screen.getByRole('group', { name: group })).getByRole('button', { name });
const storiesRequests = () => requests.filter((r) => r.url.includes('stories.json')).length;

test('cards: the cover when a picture answers, the topic, the title and the page count', async () => {
  render(<StoriesScreen onBack={() => undefined} />);
  await screen.findByText('Vườn cam');
  await waitFor(() => expect(cards()[0]!.querySelector('img')).toBeTruthy());
  const [cam, keo, xe] = cards();
  expect(cam!.querySelector('img')!.getAttribute('src')).toBe(
    'zeb://localhost/assets/images/story-cam/0-0.jpg',
  );
  expect(within(cam!).getByText('Đếm')).toBeTruthy();
  expect(within(cam!).getByText('2 trang')).toBeTruthy();
  // A success that is not an image keeps the placeholder.
  expect(keo!.querySelector('img')).toBeNull();
  expect(within(keo!).getByText('📰')).toBeTruthy();
  expect(within(xe!).getByText('0 trang')).toBeTruthy();
  expect(requests.filter((r) => r.method === 'HEAD').map((r) => r.url)).toEqual([
    'zeb://localhost/assets/images/story-cam/0-0.jpg',
    'zeb://localhost/assets/images/story-keo/0-0.jpg',
    'zeb://localhost/assets/images/story-xe/0-0.jpg',
  ]);
});

test('"Lớp 2", a topic, then "Tất cả": every story again, every topic chosen', async () => {
  render(<StoriesScreen onBack={() => undefined} />);
  await screen.findByText('Vườn cam');
  await userEvent.click(chip('Lớp', 'Lớp 2'));
  await userEvent.click(chip('Chủ đề', 'Bảng nhân'));
  expect(titles()).toEqual(['Xe buýt']);
  await userEvent.click(chip('Lớp', 'Tất cả'));
  expect(titles()).toEqual(['Vườn cam', 'Hộp kẹo', 'Xe buýt']);
  expect(chip('Chủ đề', 'Mọi chủ đề').getAttribute('aria-pressed')).toBe('true');
  await userEvent.click(chip('Lớp', 'Lớp 4'));
  expect(screen.getByText('Chưa có bài viết nào cho lựa chọn này.')).toBeTruthy();
});

test('a story opens in place of the list; closing it keeps the filters and the loaded list', async () => {
  render(<StoriesScreen onBack={() => undefined} />);
  await screen.findByText('Vườn cam');
  await userEvent.click(chip('Lớp', 'Lớp 2'));
  await userEvent.click(chip('Chủ đề', 'Cộng qua 10'));
  await userEvent.click(screen.getByRole('button', { name: /Hộp kẹo/ }));
  expect(screen.getByRole('heading', { name: 'Hộp kẹo' })).toBeTruthy();
  expect(screen.getByText('Trang 1/1')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: 'Xong rồi! 🎉' }));
  expect(titles()).toEqual(['Hộp kẹo']);
  expect(chip('Lớp', 'Lớp 2').getAttribute('aria-pressed')).toBe('true');
  expect(chip('Chủ đề', 'Cộng qua 10').getAttribute('aria-pressed')).toBe('true');
  expect(storiesRequests()).toBe(1);
});
