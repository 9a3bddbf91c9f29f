import { StrictMode } from 'react';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import { useInventoryStore } from '../stores/inventoryStore';
import { useProfileStore } from '../stores/profileStore';
import { useProgressStore } from '../stores/progressStore';
import { App } from './App';

vi.mock('../bridge');
vi.mock('../lesson/LessonScreen', () => ({
  LessonScreen: (p: { lessonId: string; onDone: () => void; onNext: (id: string) => void }) => (
    <div>
      <h1>{`Bài ${p.lessonId}`}</h1>
      <button onClick={p.onDone}>Về trang chủ</button>
      <button onClick={() => p.onNext('1.2')}>Bài tiếp theo ▶️</button>
    </div>
  ),
}));

const profile = (id: string) => ({ id, name: id, avatar: null, createdAt: '2026-01-01' });
let fetched: string[];

beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('cached_packs_status', () => []);
  fakeHost.handle('content_asset_exists', ({ logicalPath }) => logicalPath === 'lessons/1.1.json');
  fakeHost.handle('load_downloaded_pack', () => null);
  useProfileStore.setState({ profiles: [profile('p-1')], activeProfileId: 'p-1' });
  useProgressStore.setState({ releaseInitialized: true, lessons: {}, tutorialShown: true });
  fetched = [];
  vi.stubGlobal('fetch', async (url: string) => {
    fetched.push(url);
    return new Response('{}', { status: 404 });
  });
});
afterEach(() => vi.unstubAllGlobals());

const home = () => screen.findByText(/Hôm nay mình học gì nhỉ/);
const SERVER = 'https://packs.example';

describe('start-up', () => {
  test('loads every cached pack once, then shows home and fetches app-config once', async () => {
    fakeHost.handle('cached_packs_status', () => ['g1', 'g2']);
    render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
    expect(screen.getByText('Đang chuẩn bị nội dung bài học...')).toBeTruthy();
    expect(fetched).toEqual([]);
    await home();
    expect(fakeHost.calls('load_downloaded_pack').map((c) => c.args.grade)).toEqual(['g1', 'g2']);
    await waitFor(() => expect(fetched).toHaveLength(1));
    await act(async () => undefined);
    expect(fetched).toHaveLength(1);
    expect(fetched[0]).toMatch(/^zeb:\/\/localhost\/app-config\.json\?v=\d+$/);
  });

  test('nothing cached but content in the host: home, nothing loaded', async () => {
    render(<App />);
    await home();
    expect(fakeHost.calls('load_downloaded_pack')).toEqual([]);
  });

  test('nothing cached and no content: the pack download screen with the base URL', async () => {
    fakeHost.handle('content_asset_exists', () => false);
    fakeHost.handle('fetch_pack_catalog', () => []);
    render(<App contentServerBaseUrl={SERVER} />);
    expect(await screen.findByText('📦 Tải gói nội dung')).toBeTruthy();
    expect(fakeHost.calls('fetch_pack_catalog')[0]!.args).toEqual({ baseUrl: SERVER });
    expect(fetched).toEqual([]);
  });

  test.each([
    ['with a server, cached packs', SERVER, ['g1'], true, [SERVER]],
    ['with a server, no content', SERVER, [], false, [SERVER, SERVER]],
    ['without a server, cached packs', '', ['g1'], true, []],
    ['without a server, no content', '', [], false, []],
  ])('%s: the catalog is asked for %j', async (_, baseUrl, cached, held, asked) => {
    fakeHost.handle('cached_packs_status', () => cached);
    fakeHost.handle('content_asset_exists', () => held);
    fakeHost.handle('fetch_pack_catalog', () => []);
    render(<App contentServerBaseUrl={baseUrl} />);
    await (held ? home() : screen.findByText('📦 Tải gói nội dung'));
    await act(async () => undefined);
    expect(fakeHost.calls('fetch_pack_catalog').map((c) => c.args.baseUrl)).toEqual(asked);
  });

  test('a failed load shows the host message; a failed "Thử lại" keeps the focus, then loads', async () => {
    fakeHost.handle('cached_packs_status', () => ['g1']);
    let failures = 2;
    fakeHost.handle('load_downloaded_pack', () => {
      if (failures-- > 0) throw 'Gói g1 hỏng';
      return null;
    });
    render(<App />);
    expect(await screen.findByText('Gói g1 hỏng')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
    await waitFor(() => expect(fakeHost.calls('load_downloaded_pack')).toHaveLength(2));
    const retry = await screen.findByRole('button', { name: 'Thử lại' });
    expect(document.activeElement).toBe(retry);
    await userEvent.keyboard('{Enter}');
    await home();
  });

  test('from the failure view the download screen can be opened', async () => {
    fakeHost.handle('cached_packs_status', () => {
      throw 'Không đọc được thư mục';
    });
    fakeHost.handle('fetch_pack_catalog', () => []);
    render(<App />);
    await userEvent.click(await screen.findByRole('button', { name: 'Tải gói nội dung' }));
    expect(await screen.findByText('📦 Tải gói nội dung')).toBeTruthy();
  });

  test('the server lists a pack not cached: the download screen, cached packs ready', async () => {
    fakeHost.handle('cached_packs_status', () => ['g1']);
    fakeHost.handle('fetch_pack_catalog', () =>
      ['g1', 'g2'].map((grade) => ({ grade, sha256: '', size: 1, url: `${grade}.pack` })),
    );
    render(<App contentServerBaseUrl={SERVER} />);
    await screen.findByText('📦 Tải gói nội dung');
    expect(await within(screen.getByTestId('pack-g1')).findByText('✅ Đã sẵn sàng')).toBeTruthy();
    expect(within(screen.getByTestId('pack-g2')).getByText('Chưa tải')).toBeTruthy();
  });

  test('the server lists packs the host holds already (not from the cache): home', async () => {
    fakeHost.handle('fetch_pack_catalog', () =>
      ['g1', 'common'].map((grade) => ({ grade, sha256: '', size: 1, url: `${grade}.pack` })),
    );
    fakeHost.handle('content_asset_exists', ({ logicalPath }) =>
      ['lessons/1.1.json', 'app-config.json'].includes(logicalPath as string),
    );
    render(<App contentServerBaseUrl={SERVER} />);
    await home();
  });

  test('offline with some packs cached: home', async () => {
    fakeHost.handle('cached_packs_status', () => ['g1']);
    fakeHost.handle('fetch_pack_catalog', () => {
      throw 'error sending request for url (https://packs.example/catalog.json): no response';
    });
    render(<App contentServerBaseUrl={SERVER} />);
    await home();
    expect(fakeHost.calls('load_downloaded_pack').map((c) => c.args.grade)).toEqual(['g1']);
  });

  test('a failed load is reported once every load has answered', async () => {
    fakeHost.handle('cached_packs_status', () => ['g1', 'g2']);
    let finishG2: () => void = () => undefined;
    fakeHost.handle('load_downloaded_pack', ({ grade }) => {
      if (grade === 'g1') throw 'Gói g1 hỏng';
      return new Promise<null>((resolve) => (finishG2 = () => resolve(null)));
    });
    render(<App />);
    await waitFor(() => expect(fakeHost.calls('load_downloaded_pack')).toHaveLength(2));
    await act(async () => undefined);
    expect(screen.getByText('Đang chuẩn bị nội dung bài học...')).toBeTruthy();
    await act(async () => finishG2());
    expect(await screen.findByText('Gói g1 hỏng')).toBeTruthy();
  });

  test('with two profiles the first screen is the profile picker', async () => {
    useProfileStore.setState({ profiles: [profile('a'), profile('b')], activeProfileId: 'a' });
    render(<App />);
    expect(await screen.findByText('Ai đang học vậy? 🎈')).toBeTruthy();
  });
});

test.each([
  ['a child with coins and a hat: nothing of theirs cleared', 50, ['hat']],
  ['a child with nothing yet: the defaults', 0, []],
])('the first-run reset, %s; the flag set once', async (_, coins, ownedItemIds) => {
  useProgressStore.setState({ releaseInitialized: false, coins, defaultGrade: 2 });
  useInventoryStore.setState({ ownedItemIds });
  render(<App />);
  await waitFor(() => expect(useProgressStore.getState().releaseInitialized).toBe(true));
  expect(useProgressStore.getState()).toMatchObject({ coins, defaultGrade: coins > 0 ? 2 : 1 });
  expect(useInventoryStore.getState().ownedItemIds).toEqual(ownedItemIds);
  act(() => useProgressStore.setState({ coins: 7 }));
  expect(useProgressStore.getState().coins).toBe(7);
});

describe('router transitions', () => {
  // Screens other than home load on first opening, which a busy machine may
  // take seconds over: wait for what they show, up to the test's own limit.
  const opened = { timeout: 15_000 };
  const click = async (name: string) =>
    userEvent.click(await screen.findByRole('button', { name }, opened));
  const BACK = '← Quay lại';
  test.each([
    [['Mẹo học'], '💡 Mẹo học toán', BACK, 'home'],
    [['Câu chuyện'], '📚 Câu chuyện toán học', BACK, 'home'],
    [['Mini-game'], '🎮 Mini-game', BACK, 'home'],
    [['Thành tích'], '🏆 Thành tích', BACK, 'home'],
    [['Phụ huynh'], 'Khu vực dành cho phụ huynh', BACK, 'home'],
    [['Cài đặt'], '⚙️ Cài đặt', BACK, 'home'],
    [['Cửa hàng'], '🏪 Cửa hàng', '← Về trang chủ', 'home'],
    [['Cửa hàng', '🎒 Kho sưu tập'], '🎒 Kho sưu tập', BACK, 'shop'],
  ])('%j opens %s; %s goes to %s', async (path, heading, backLabel, back) => {
    fakeHost.handle('fetch_pack_catalog', () => []);
    render(<App />);
    await home();
    for (const name of path) await click(name);
    expect(await screen.findByRole('heading', { name: heading }, opened)).toBeTruthy();
    await click(backLabel);
    if (back === 'home') await home();
    else expect(await screen.findByRole('heading', { name: '🏪 Cửa hàng' }, opened)).toBeTruthy();
  });

  test('lesson: play, next lesson, done', async () => {
    render(<App />);
    await home();
    await click('1.1 Các số 1, 2, 3');
    expect(await screen.findByRole('heading', { name: 'Bài 1.1' }, opened)).toBeTruthy();
    await click('Bài tiếp theo ▶️');
    expect(await screen.findByRole('heading', { name: 'Bài 1.2' }, opened)).toBeTruthy();
    await click('Về trang chủ');
    await home();
  });

  test('profile picker: parents area returns home, not to the picker', async () => {
    useProfileStore.setState({ profiles: [profile('a'), profile('b')], activeProfileId: 'a' });
    render(<App />);
    await screen.findByText('Ai đang học vậy? 🎈');
    await click('👪 Quản lý hồ sơ (Phụ huynh)');
    await click('← Quay lại');
    await home();
    await click('a 🔄');
    await click('b');
    await screen.findByText('Chào b! Hôm nay mình học gì nhỉ? 🎉');
    expect(useProfileStore.getState().activeProfileId).toBe('b');
  });
});
