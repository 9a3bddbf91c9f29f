import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MeoScreen } from './MeoScreen';

vi.mock('../../bridge');

const card = (id: number, grade: unknown, chu_de: string, more: Record<string, unknown> = {}) => ({
  id,
  grade,
  chu_de,
  kind: 'khai_niem',
  title: `Thẻ ${id}`,
  figure: { kind: 'grid_squares', n: 2 },
  giai_thich: `Giải thích ${id}`,
  dap_an: `Đáp án ${id}`,
  ...more,
});

const CARDS = [
  card(1, 1, 'Phép cộng'),
  card(2, 1, 'Đo lường', { kind: 'do_vui' }),
  'not a card',
  card(3, '3', 'Phép cộng', { kind: undefined }),
  card(4, 3, 'Hình học', { figure: { kind: 'grid_squares', n: 500 }, title: 7 }),
  card(5, 3, 'Chu vi'),
  card(6, 4, 'Giải toán', { figure: undefined }),
];

let requested: string[];
function serve(body: unknown, status = 200) {
  requested = [];
  vi.stubGlobal('fetch', (url: string) => {
    requested.push(url);
    return Promise.resolve(new Response(JSON.stringify(body), { status }));
  });
}
afterEach(() => vi.unstubAllGlobals());

const titles = () =>
  screen.queryAllByRole('article').map((a) => a.querySelector('h2')!.textContent);
const chip = (group: string, name: string) =>
  within(screen.getByRole('group', { name: group })).getByRole('button', { name });
const topics = () =>
  within(screen.getByRole('group', { name: 'Chủ đề' }))
    .getAllByRole('button')
    .map((b) => b.textContent);

test('loads once past the cache; malformed cards are left out or read as empty', async () => {
  serve(CARDS);
  render(<MeoScreen onBack={() => undefined} />);
  expect(screen.getByText('Chưa có mẹo nào cho lựa chọn này.')).toBeTruthy();
  await screen.findByText('Thẻ 1');
  expect(requested).toHaveLength(1);
  expect(requested[0]).toMatch(/^zeb:\/\/localhost\/meo\.json\?v=\d+$/);
  expect(titles()).toEqual(['Thẻ 1', 'Thẻ 2', 'Thẻ 3', '', 'Thẻ 5', 'Thẻ 6']);
  const articles = screen.getAllByRole('article');
  // A figure outside its limits, or missing, is not drawn.
  expect(articles.map((a) => a.querySelectorAll('svg').length)).toEqual([1, 1, 1, 0, 1, 0]);
});

test('filters: grade as a number, topics of that grade by code units, a grade resets the topic', async () => {
  serve(CARDS);
  render(<MeoScreen onBack={() => undefined} />);
  await screen.findByText('Thẻ 1');
  await userEvent.click(chip('Lớp', 'Lớp 3'));
  expect(titles()).toEqual(['', 'Thẻ 5']);
  expect(topics()).toEqual(['Mọi chủ đề', 'Chu vi', 'Hình học']);
  await userEvent.click(chip('Chủ đề', 'Chu vi'));
  expect(titles()).toEqual(['Thẻ 5']);
  await userEvent.click(chip('Lớp', 'Lớp 1'));
  expect(titles()).toEqual(['Thẻ 1', 'Thẻ 2']);
  expect(topics()).toEqual(['Mọi chủ đề', 'Phép cộng', 'Đo lường']);
  expect(chip('Chủ đề', 'Mọi chủ đề').getAttribute('aria-pressed')).toBe('true');
  await userEvent.click(chip('Lớp', 'Lớp 5'));
  expect(screen.queryByRole('group', { name: 'Chủ đề' })).toBeNull();
  expect(screen.getByText('Chưa có mẹo nào cho lựa chọn này.')).toBeTruthy();
});

/** Whether `answer` shows in `card`: before it is asked for it only keeps its place. */
const answerSeen = (card: HTMLElement, answer: string) =>
  getComputedStyle(within(card).getByText(answer)).visibility !== 'hidden';

test('a riddle hides its answer until asked; a tip never shows one', async () => {
  serve(CARDS);
  render(<MeoScreen onBack={() => undefined} />);
  const riddle = (await screen.findByText('Thẻ 2')).closest('article')!;
  expect(within(riddle).getByText('🧩 Đố vui')).toBeTruthy();
  expect(answerSeen(riddle, 'Đáp án 2')).toBe(false);
  await userEvent.click(within(riddle).getByRole('button', { name: 'Xem đáp án' }));
  expect(answerSeen(riddle, 'Đáp án 2')).toBe(true);
  expect(within(riddle).queryByRole('button', { name: 'Xem đáp án' })).toBeNull();
  // Kind missing or anything else: a tip.
  const tip = screen.getByText('Thẻ 3').closest('article')!;
  expect(within(tip).getByText('💡 Mẹo hay')).toBeTruthy();
  expect(screen.queryAllByRole('button', { name: 'Xem đáp án' })).toHaveLength(0);
  expect(screen.queryByText('Đáp án 1')).toBeNull();
});

test.each([
  ['a failed status', () => serve(CARDS, 404)],
  ['a body that is no array', () => serve({ cards: CARDS })],
  ['a failed request', () => vi.stubGlobal('fetch', () => Promise.reject(new TypeError('down')))],
])('%s gives the empty line', async (_, setUp) => {
  setUp();
  const onBack = vi.fn();
  render(<MeoScreen onBack={onBack} />);
  // The empty line shows while loading too: let the answer arrive first.
  await act(() => new Promise((r) => setTimeout(r, 0)));
  expect(screen.getByText('Chưa có mẹo nào cho lựa chọn này.')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: '← Quay lại' }));
  expect(onBack).toHaveBeenCalled();
});
