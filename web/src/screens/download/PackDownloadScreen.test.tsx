import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../../bridge/fake';
import { heldLessonsOf } from '../../content/lessonAvailability';
import { readFailure } from '../../lib/failureKind';
import type { PackCatalogEntry } from '../../bridge/commandTypes';
import { NO_SERVER_TEXT, PackDownloadScreen } from './PackDownloadScreen';
import { RETRY_SHOWN_MS } from './usePackDownload';

vi.mock('../../bridge');

afterEach(() => vi.useRealTimers());

const entry = (grade: string): PackCatalogEntry => ({
  grade,
  sha256: 'ab'.repeat(32),
  size: 100,
  url: `${grade}.pack`,
});

function host(catalog: string[], cached: string[]) {
  fakeHost.reset();
  fakeHost.handle('fetch_pack_catalog', () => catalog.map(entry));
  fakeHost.handle('cached_packs_status', () => cached);
  fakeHost.handle('load_downloaded_pack', () => null);
  fakeHost.handle('download_pack_cmd', () => null);
}

const status = (grade: string) =>
  within(screen.getByTestId(`pack-${grade}`)).getByText(/Đã sẵn sàng|Đang tải|Chưa tải|Lỗi/)
    .textContent;
const progressbar = (grade: string) =>
  within(screen.getByTestId(`pack-${grade}`)).getByRole('progressbar');
const bar = (grade: string) => progressbar(grade).getAttribute('aria-valuenow');
/** The failure a bar tells a screen reader, with its fill's colour. */
const barState = (grade: string) => [
  progressbar(grade).getAttribute('aria-valuetext'),
  progressbar(grade).firstElementChild!.className.match(/bg-(mint|coral)/)![1],
];
const buttonNames = () => screen.getAllByRole('button').map((b) => b.textContent);

/** The error line as shown: the Vietnamese sentence, then the text it was given. */
const shownFailure = (text: string) => readFailure(text).sentence + text;

async function open(onAllReady = vi.fn()) {
  render(<PackDownloadScreen baseUrl="https://packs.example" onAllReady={onAllReady} />);
  expect(screen.getByText('Đang tải danh sách gói nội dung...')).toBeTruthy();
  await screen.findByText('📦 Tải gói nội dung');
  return onAllReady;
}

test('every pack cached: loads only the listed ones, all ready, onAllReady', async () => {
  host(['g1', 'g2'], ['g1', 'g2', 'common']);
  const onAllReady = await open();
  expect(fakeHost.calls('load_downloaded_pack').map((c) => c.args.grade)).toEqual(['g1', 'g2']);
  expect([status('g1'), status('g2')]).toEqual(['✅ Đã sẵn sàng', '✅ Đã sẵn sàng']);
  expect(screen.getByRole('button', { name: 'Tải tất cả' })).toHaveProperty('disabled', true);
  expect(screen.queryByRole('button', { name: 'Thử lại' })).toBeNull();
  await waitFor(() => expect(onAllReady).toHaveBeenCalled());
});

test('each card names its pack as a family says it, to the eye and to a screen reader', async () => {
  const packs = ['g1', 'g2', 'g3', 'g4', 'g5', 'common', 'g6', 'g10', 'lop1'];
  host(packs, []);
  await open();
  const names = [
    'Lớp 1',
    'Lớp 2',
    'Lớp 3',
    'Lớp 4',
    'Lớp 5',
    'Nội dung chung',
    'g6',
    'g10',
    'lop1',
  ];
  const cardNames = screen
    .getAllByRole('listitem')
    .map((card) => card.querySelector('.font-bold')?.textContent);
  expect(cardNames).toEqual(names);
  expect(screen.getAllByRole('progressbar').map((b) => b.getAttribute('aria-label'))).toEqual(
    names,
  );
});

test('an empty catalog: heading, disabled button, never ready', async () => {
  host([], []);
  const onAllReady = await open();
  expect(screen.getByRole('button', { name: 'Tải tất cả' })).toHaveProperty('disabled', true);
  expect(onAllReady).not.toHaveBeenCalled();
});

test('no content server: says so, asks the host nothing, offers no button', () => {
  fakeHost.reset();
  render(<PackDownloadScreen baseUrl="" onAllReady={vi.fn()} />);
  expect(screen.getByRole('heading', { name: '📦 Tải gói nội dung' })).toBeTruthy();
  expect(screen.getByRole('alert').textContent).toBe(NO_SERVER_TEXT);
  expect(screen.queryAllByRole('button')).toEqual([]);
  expect(fakeHost.calls()).toEqual([]);
});

test('a catalog that cannot be fetched: the host message, no cards, "Thử lại" busy until its answer shows', async () => {
  host([], []);
  const answers: (() => PackCatalogEntry[])[] = [
    () => {
      throw 'Không kết nối được máy chủ';
    },
    () => {
      throw 'Không kết nối được máy chủ';
    },
  ];
  let lateAnswer: (catalog: PackCatalogEntry[]) => void = () => undefined;
  fakeHost.handle('fetch_pack_catalog', () =>
    answers.length > 0 ? answers.shift()!() : new Promise((r) => (lateAnswer = r)),
  );
  await open();
  const failure = shownFailure('Không kết nối được máy chủ');
  expect(screen.getByRole('alert').textContent).toBe(failure);
  expect(screen.queryAllByRole('progressbar')).toEqual([]);
  expect(buttonNames()).toEqual(['Thử lại']);

  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  const trying = () => screen.getByRole('button', { name: 'Đang thử lại…' });
  // Still offline, answered at once: the press still shows that it tried.
  act(() => void fireEvent.click(screen.getByRole('button', { name: 'Thử lại' })));
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(fakeHost.calls('fetch_pack_catalog')).toHaveLength(2);
  expect(trying().getAttribute('aria-busy')).toBe('true');
  expect(trying()).toHaveProperty('disabled', true);
  expect(screen.getByRole('alert').textContent).toBe(failure);
  await act(() => vi.advanceTimersByTimeAsync(RETRY_SHOWN_MS));
  expect(buttonNames()).toEqual(['Thử lại']);
  expect(screen.getByRole('alert').textContent).toBe(failure);

  // Online again, answered late: busy until the answer comes, then the list.
  act(() => void fireEvent.click(screen.getByRole('button', { name: 'Thử lại' })));
  await act(() => vi.advanceTimersByTimeAsync(RETRY_SHOWN_MS * 5));
  expect(trying()).toHaveProperty('disabled', true);
  await act(async () => lateAnswer([entry('g1')]));
  expect(status('g1')).toBe('Chưa tải');
  expect(screen.queryByRole('alert')).toBeNull();
  expect(screen.queryByRole('button', { name: 'Thử lại' })).toBeNull();
  expect(screen.getByRole('button', { name: 'Tải tất cả' })).toHaveProperty('disabled', false);
});

test('a cached pack failing at opening leaves every card pending and the button enabled', async () => {
  host(['g1', 'g2'], ['g1']);
  fakeHost.handle('load_downloaded_pack', () => {
    throw 'gói hỏng';
  });
  await open();
  expect(screen.getByRole('alert').textContent).toBe(shownFailure('gói hỏng'));
  expect([status('g1'), status('g2')]).toEqual(['Chưa tải', 'Chưa tải']);
  // The one button downloads and loads every pack again, which mends the damaged one.
  expect(buttonNames()).toEqual(['Thử lại']);
  fakeHost.handle('load_downloaded_pack', () => null);
  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  await waitFor(() => expect(status('g2')).toBe('✅ Đã sẵn sàng'));
  expect(fakeHost.calls('download_pack_cmd')).toHaveLength(2);
});

test('downloads one at a time, stops at the first failure, resumes from it', async () => {
  host(['g1', 'g2', 'g3'], []);
  let failG2 = true;
  fakeHost.handle('download_pack_cmd', ({ entry: e }) => {
    if ((e as { grade: string }).grade !== 'g2') return null;
    // All of it arrived, and it is damaged.
    fakeHost.emit('download-progress', { grade: 'g2', downloaded: 100, total: 100 });
    if (failG2) throw 'sha256 không khớp sau khi tải';
    return null;
  });
  const onAllReady = await open();
  await userEvent.click(screen.getByRole('button', { name: 'Tải tất cả' }));
  await waitFor(() => expect(status('g2')).toBe('❌ Lỗi'));
  expect([status('g1'), status('g3')]).toEqual(['✅ Đã sẵn sàng', 'Chưa tải']);
  expect(screen.getByRole('alert').textContent).toBe(
    shownFailure('Lỗi khi tải "g2": sha256 không khớp sau khi tải'),
  );
  expect(barState('g1')).toEqual([null, 'mint']);
  expect(barState('g2')).toEqual(['Lỗi', 'coral']);
  expect(buttonNames()).toEqual(['Thử lại']);
  expect(fakeHost.calls().map((c) => `${c.name} ${String(c.args.grade ?? '')}`)).toContain(
    'load_downloaded_pack g1',
  );
  expect(fakeHost.calls('download_pack_cmd').map((c) => c.args)).toEqual([
    { baseUrl: 'https://packs.example', entry: entry('g1') },
    { baseUrl: 'https://packs.example', entry: entry('g2') },
  ]);
  failG2 = false;
  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  await waitFor(() => expect(onAllReady).toHaveBeenCalled());
  expect(barState('g2')).toEqual([null, 'mint']);
  const downloaded = fakeHost
    .calls('download_pack_cmd')
    .map((c) => (c.args.entry as { grade: string }).grade);
  expect(downloaded).toEqual(['g1', 'g2', 'g2', 'g3']);
});

test('a loaded pack makes the lessons held be asked of the host again', async () => {
  host(['g1'], []);
  fakeHost.handle('content_asset_exists', () => false);
  expect((await heldLessonsOf(1))?.size).toBe(0);
  fakeHost.handle('content_asset_exists', () => true);
  await open();
  await userEvent.click(screen.getByRole('button', { name: 'Tải tất cả' }));
  await waitFor(() => expect(status('g1')).toBe('✅ Đã sẵn sàng'));
  expect((await heldLessonsOf(1))?.size).toBe(44);
});

test('while busy the button reads "Đang tải tất cả..." and a second press does nothing', async () => {
  host(['g1'], []);
  let finish: () => void = () => undefined;
  fakeHost.handle('download_pack_cmd', () => new Promise<null>((r) => (finish = () => r(null))));
  await open();
  await userEvent.click(screen.getByRole('button', { name: 'Tải tất cả' }));
  const busy = await screen.findByRole('button', { name: 'Đang tải tất cả...' });
  expect(busy).toHaveProperty('disabled', true);
  expect(status('g1')).toBe('⬇️ Đang tải...');
  await act(async () => finish());
  await waitFor(() => expect(status('g1')).toBe('✅ Đã sẵn sàng'));
  expect(fakeHost.calls('download_pack_cmd')).toHaveLength(1);
});

test.each([
  [50, 100, '50'],
  [1, 200, '1'],
  [5, 0, '0'],
  [300, 100, '100'],
])('progress %s of %s shows %s %%', async (downloaded, total, shown) => {
  host(['g1'], []);
  await open();
  act(() => fakeHost.emit('download-progress', { grade: 'g1', downloaded, total }));
  expect(bar('g1')).toBe(shown);
});

test('leaving during the opening discards its answers and ends listening', async () => {
  host(['g1'], ['g1']);
  let answer: (v: string[]) => void = () => undefined;
  fakeHost.handle('cached_packs_status', () => new Promise<string[]>((r) => (answer = r)));
  const onAllReady = vi.fn();
  const view = render(<PackDownloadScreen baseUrl="b" onAllReady={onAllReady} />);
  await waitFor(() => expect(fakeHost.listenerCount('download-progress')).toBe(1));
  view.unmount();
  await act(async () => answer(['g1']));
  expect(fakeHost.calls('load_downloaded_pack')).toEqual([]);
  expect(fakeHost.listenerCount('download-progress')).toBe(0);
  expect(onAllReady).not.toHaveBeenCalled();
});

test('the opening reports a failed load only once every load has answered', async () => {
  host(['g1', 'g2'], ['g1', 'g2']);
  const pending: Record<string, () => void> = {};
  let running = 0;
  let mostAtOnce = 0;
  fakeHost.handle('load_downloaded_pack', ({ grade }) => {
    running += 1;
    mostAtOnce = Math.max(mostAtOnce, running);
    return new Promise<null>((resolve, reject) => {
      pending[grade as string] = () => {
        running -= 1;
        if (grade === 'g2') reject('gói g2 hỏng');
        else resolve(null);
      };
    });
  });
  render(<PackDownloadScreen baseUrl="b" onAllReady={vi.fn()} />);
  await waitFor(() => expect(Object.keys(pending)).toEqual(['g1', 'g2']));
  await act(async () => pending.g2!());
  expect(screen.queryByRole('alert')).toBeNull();
  expect(screen.getByText('Đang tải danh sách gói nội dung...')).toBeTruthy();
  await act(async () => pending.g1!());
  expect((await screen.findByRole('alert')).textContent).toBe(shownFailure('gói g2 hỏng'));
  expect(mostAtOnce).toBe(2);

  // The retry starts only now, one pack at a time: no grade is ever loaded twice at once.
  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  await waitFor(() => expect(fakeHost.calls('load_downloaded_pack')).toHaveLength(3));
  await act(async () => pending.g1!());
  await waitFor(() => expect(fakeHost.calls('load_downloaded_pack')).toHaveLength(4));
  expect(mostAtOnce).toBe(2);
});

test('a network failure reads in Vietnamese, the technical text below, with "Thử lại"', async () => {
  host(['g1'], []);
  const technical = 'error sending request for url (https://packs.example/g1.pack): timed out';
  fakeHost.handle('download_pack_cmd', () => {
    throw technical;
  });
  await open();
  await userEvent.click(screen.getByRole('button', { name: 'Tải tất cả' }));
  const alert = await screen.findByRole('alert');
  expect(within(alert).getByText(readFailure(technical).sentence)).toBeTruthy();
  expect(within(alert).getByText(`Lỗi khi tải "g1": ${technical}`)).toBeTruthy();
  // The download again: trying, its card downloading, until the answer shows.
  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  expect(screen.getByRole('button', { name: 'Đang thử lại…' }).getAttribute('aria-busy')).toBe(
    'true',
  );
  await waitFor(() => expect(fakeHost.calls('download_pack_cmd')).toHaveLength(2));
  expect(status('g1')).toBe('⬇️ Đang tải...');
  expect(screen.queryByRole('alert')).toBeNull();
  // Its answer shows once "Đang thử lại…" has: the test ends with nothing left to come.
  expect(await screen.findByRole('alert', {}, { timeout: 10 * RETRY_SHOWN_MS })).toBeTruthy();
});
