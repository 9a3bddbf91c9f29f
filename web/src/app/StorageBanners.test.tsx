import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import type { LearnerStorageHeld, LearnerStorageStatus } from '../bridge/commandTypes';
import { EXPERIENCE_KEY } from '../stores/experienceStore';
import { PLAYER_SETTINGS_KEY } from '../stores/records/playerSettingsRecord';
import {
  INVENTORY_KEY,
  profileScope,
  profileScopedKey,
  PROGRESS_KEY,
} from '../stores/records/registryRecord';
import { useProfileStore } from '../stores/profileStore';
import { CONFIRM_PAUSE_MS } from '../stores/keeping/saveRecovery';
import { useStorageStatusStore } from '../stores/keeping/storageStatusStore';
import { browserStoreDeps, memoryStorage } from '../stores/keeping/storeDeps';
import { storeText } from '../stores/keeping/storeText';
import {
  NO_COPY_HEADING,
  SAVE_FAULT_HEADING,
  SAVE_FAULT_REASONS,
  WithStorageBanners,
} from './StorageBanners';
import { BannerTextPlace } from '../ui/BannerTextPlace';
import {
  STATUS_CHECK_AFTER_WRITES_MS,
  STATUS_CHECK_DURING_FAULT_MS,
  STATUS_CHECK_EVERY_MS,
  useStorageStatusChecks,
} from './useStorageStatusChecks';

vi.mock('../bridge');

type Deps = NonNullable<Parameters<typeof useStorageStatusChecks>[0]>;

const status = (saving: LearnerStorageStatus['saving']): LearnerStorageStatus => ({
  saving,
  notice: null,
});

function Page({ deps }: { deps: Deps }) {
  useStorageStatusChecks(deps);
  return (
    <WithStorageBanners>
      <input aria-label="screen" />
    </WithStorageBanners>
  );
}

/** The host's answers to `learner_storage_holds`, in turn (the last one again). */
function hostHolds(...answers: LearnerStorageHeld[]) {
  let asked = 0;
  fakeHost.handle('learner_storage_holds', () => answers[Math.min(asked++, answers.length - 1)]);
}

const asks = (name = 'learner_storage_status') => fakeHost.calls(name).length;
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const alerts = () => screen.queryAllByRole('alert').map((a) => a.textContent);

let deps: Deps;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  fakeHost.reset();
  const { watch } = browserStoreDeps;
  watch.setState({ newerScopes: [], refusedTexts: {}, unconfirmed: {}, unsaved: null, faults: 0 });
  deps = { storage: memoryStorage({ progress: 'P' }), watch };
  useStorageStatusStore.setState({ saving: 'ok', notice: null });
});
afterEach(() => vi.useRealTimers());

describe('the save-fault banner', () => {
  test.each(['disk_full', 'read_only'] as const)(
    '%s: says why above the screen, and stays until the host holds every record again',
    async (fault) => {
      storeText(deps, 'progress', 'P');
      fakeHost.setStorageStatus(status(fault));
      render(<Page deps={deps} />);
      const shownScreen = screen.getByLabelText('screen');
      await advance(0);
      expect(alerts()).toEqual([`${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS[fault]}`]);
      // While the fault stands the host is asked often, so the banner goes soon after it ends.
      await advance(STATUS_CHECK_DURING_FAULT_MS);
      expect(asks()).toBe(2);

      // Room again: the records are stored again; the host lacks one at first.
      fakeHost.setStorageStatus(status('ok'));
      hostHolds({ checked: true, missing: ['progress'] }, { checked: true, missing: [] });
      await advance(STATUS_CHECK_DURING_FAULT_MS);
      expect(fakeHost.calls('learner_storage_holds')[0]?.args).toEqual({
        records: { progress: 'P' },
      });
      // A write of another record taken meanwhile proves nothing about this one.
      act(() => void storeText(deps, 'settings', 'S'));
      expect(alerts()).toHaveLength(1);

      await advance(CONFIRM_PAUSE_MS);
      expect(asks('learner_storage_holds')).toBe(2);
      expect(alerts()).toEqual([]);
      expect(screen.getByLabelText('screen')).toBe(shownScreen);
    },
  );

  test('a write the page storage refused: shown until its text is stored and confirmed', async () => {
    fakeHost.setStorageStatus(status('ok'));
    hostHolds({ checked: false, missing: [] });
    render(<Page deps={deps} />);
    await advance(0);
    const full = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    act(
      () =>
        void storeText({ ...deps, storage: { ...deps.storage, setItem: full } }, 'progress', 'P2'),
    );
    expect(alerts()).toEqual([`${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS.refused}`]);
    act(() => void storeText(deps, 'settings', 'S'));
    expect(alerts()).toHaveLength(1);

    await advance(STATUS_CHECK_DURING_FAULT_MS);
    expect(deps.storage.getItem('progress')).toBe('P2');
    expect(alerts()).toEqual([]);
  });

  test('asks at start, every 30 s, and once after each burst of writes', async () => {
    fakeHost.setStorageStatus(status('ok'));
    render(<Page deps={deps} />);
    await advance(0);
    expect(asks()).toBe(1);
    for (let i = 0; i < 20; i += 1) {
      act(() => deps.watch.getState().wrote('progress', 'P'));
      await advance(100);
    }
    expect(asks()).toBe(1);
    await advance(STATUS_CHECK_AFTER_WRITES_MS);
    expect(asks()).toBe(2);
    await advance(STATUS_CHECK_EVERY_MS);
    expect(asks()).toBe(3);
    expect(asks('learner_storage_holds')).toBe(0);
  });

  test.each([
    ['a host without the command', () => fakeHost.reset()],
    ['an answer of another form', () => fakeHost.handle('learner_storage_status', () => 'full')],
    ['a failed check', () => fakeHost.handle('learner_storage_status', () => Promise.reject('x'))],
  ])('%s is no news: nothing is shown and the last answer stands', async (_, answer) => {
    answer();
    render(<Page deps={deps} />);
    await advance(0);
    expect(alerts()).toEqual([]);

    fakeHost.setStorageStatus(status('disk_full'));
    await advance(STATUS_CHECK_EVERY_MS);
    expect(alerts()).toHaveLength(1);
    answer();
    await advance(STATUS_CHECK_EVERY_MS);
    expect(alerts()).toHaveLength(1);
  });
});

const LATER = 'Một phiên bản mới hơn của ứng dụng đã lưu';
const UPDATE = 'Dữ liệu cũ vẫn còn nguyên. Hãy cài phiên bản mới nhất của ứng dụng rồi mở lại.';
const EXPERIENCE_NEWER = `${LATER} hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng, nên phiên bản này không hiển thị và không lưu phần đó (những thay đổi bây giờ sẽ không được giữ lại). Tiến độ học của bé không bị ảnh hưởng. ${UPDATE}`;

describe('the later-release banner', () => {
  const progressOf = (id: string) => profileScopedKey(PROGRESS_KEY, id);
  const inventoryOf = (id: string) => profileScopedKey(INVENTORY_KEY, id);
  const LATER_RECORD = JSON.stringify({ state: { coins: 480 }, version: 1 });
  const OURS = JSON.stringify({ state: { ownedItemIds: ['hat'] }, version: 0 });
  beforeEach(() => {
    localStorage.clear();
    useProfileStore.setState({
      profiles: [
        { id: 'p-a', name: 'Lan', avatar: null, createdAt: '2026-01-01' },
        { id: 'p-b', name: 'Minh', avatar: null, createdAt: '2026-01-01' },
      ],
      activeProfileId: 'p-a',
    });
  });

  test("another child's records: told whoever is active, never said untouched; gone with the child", () => {
    localStorage.setItem(progressOf('p-b'), LATER_RECORD);
    render(<WithStorageBanners>{null}</WithStorageBanners>);
    const minhHeld = `${LATER} tiến độ học của Minh, nên phiên bản này không hiển thị và không lưu phần đó, và cũng không lưu đồ đã mua trong cửa hàng của Minh (những gì Minh làm bây giờ sẽ không được giữ lại). ${UPDATE}`;
    act(() => browserStoreDeps.watch.getState().holdNewer(profileScope('p-b')));
    expect(alerts()).toEqual([minhHeld]);
    act(() => useProfileStore.setState({ activeProfileId: 'p-b' }));
    expect(alerts()).toEqual([minhHeld]);
    act(() => useProfileStore.setState({ activeProfileId: 'p-a' }));
    act(() => browserStoreDeps.watch.getState().holdNewer(EXPERIENCE_KEY));
    expect(alerts()).toEqual([
      `${LATER} những phần sau: tiến độ học của Minh; hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng. Phiên bản này không hiển thị và không lưu những phần đó, và cũng không lưu đồ đã mua trong cửa hàng của Minh (những gì Minh làm bây giờ sẽ không được giữ lại). ${UPDATE}`,
    ]);
    // Minh deleted through the parents' area.
    act(() =>
      useProfileStore.setState({ profiles: useProfileStore.getState().profiles.slice(0, 1) }),
    );
    expect(alerts()).toEqual([EXPERIENCE_NEWER]);
  });

  test.each([
    [
      "the reading speed alone: the child's learning untouched",
      [PLAYER_SETTINGS_KEY],
      {},
      `${LATER} tốc độ đọc đã chọn trong phần Cài đặt, nên phiên bản này không hiển thị và không lưu phần đó (những thay đổi bây giờ sẽ không được giữ lại). Tiến độ học của bé không bị ảnh hưởng. ${UPDATE}`,
    ],
    [
      "the child's progress: the purchases read, but not saved either",
      [profileScope('p-a')],
      { [progressOf('p-a')]: LATER_RECORD, [inventoryOf('p-a')]: OURS },
      `${LATER} tiến độ học của Lan, nên phiên bản này không hiển thị và không lưu phần đó, và cũng không lưu đồ đã mua trong cửa hàng của Lan (những gì Lan làm bây giờ sẽ không được giữ lại). ${UPDATE}`,
    ],
    [
      "both of the child's records, a setting, and another child's progress",
      [EXPERIENCE_KEY, profileScope('p-a'), profileScope('p-b')],
      {
        [progressOf('p-a')]: LATER_RECORD,
        [inventoryOf('p-a')]: LATER_RECORD,
        [progressOf('p-b')]: LATER_RECORD,
      },
      `${LATER} những phần sau: tiến độ học của Lan; tiến độ học của Minh; đồ đã mua trong cửa hàng của Lan; hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng. Phiên bản này không hiển thị và không lưu những phần đó, và cũng không lưu đồ đã mua trong cửa hàng của Minh (những gì Lan và Minh làm bây giờ sẽ không được giữ lại). ${UPDATE}`,
    ],
  ])('%s', (_, scopes, stored, text) => {
    for (const [key, record] of Object.entries(stored)) localStorage.setItem(key, record);
    for (const scope of scopes) browserStoreDeps.watch.getState().holdNewer(scope);
    render(<WithStorageBanners>{null}</WithStorageBanners>);
    expect(alerts()).toEqual([text]);
  });
});

describe('one-line banners', () => {
  const showFault = () => act(() => useStorageStatusStore.setState({ saving: 'disk_full' }));
  const showBoth = () => {
    showFault();
    act(() => browserStoreDeps.watch.getState().holdNewer(EXPERIENCE_KEY));
  };
  const fullText = `${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS.disk_full}`;

  test('while a lesson runs: each a button that opens and closes its whole text, still announced whole', async () => {
    vi.useRealTimers();
    const user = userEvent.setup();
    const page = (compact: boolean) => (
      <WithStorageBanners compact={compact}>
        <button type="button">Tiếp tục →</button>
      </WithStorageBanners>
    );
    const { rerender } = render(page(true));
    showBoth();
    expect(alerts()).toEqual([fullText, EXPERIENCE_NEWER]);
    const fault = screen.getByRole('button', { name: fullText });
    const release = screen.getByRole('button', { name: EXPERIENCE_NEWER });
    const expanded = () => [fault, release].map((b) => b.getAttribute('aria-expanded'));
    expect(expanded()).toEqual(['false', 'false']);

    // From the keyboard: the first stop of the page, opened with Enter.
    await user.tab();
    expect(document.activeElement).toBe(fault);
    await user.keyboard('{Enter}');
    expect(expanded()).toEqual(['true', 'false']);
    // One open at a time: its text never lies under the other's.
    await user.click(release);
    expect(expanded()).toEqual(['false', 'true']);
    await user.keyboard('{Escape}');
    expect(expanded()).toEqual(['false', 'false']);
    await user.click(fault);
    await user.click(fault);
    expect(expanded()).toEqual(['false', 'false']);

    // Left open when the lesson ends: the next lesson starts with it closed.
    await user.click(fault);
    rerender(page(false));
    rerender(page(true));
    expect(screen.getByRole('button', { name: fullText }).getAttribute('aria-expanded')).toBe(
      'false',
    );
  });

  test("the opened text lies below the screen's top bar; a press outside it only closes it", async () => {
    vi.useRealTimers();
    const user = userEvent.setup();
    const exit = vi.fn();
    render(
      <WithStorageBanners compact>
        <header>
          <button type="button" onClick={exit}>
            Thoát bài
          </button>
        </header>
        <BannerTextPlace />
      </WithStorageBanners>,
    );
    showBoth();
    const fault = screen.getByRole('button', { name: fullText });
    await user.click(fault);
    const text = document.getElementById(fault.getAttribute('aria-controls')!)!;
    expect(text.textContent).toBe(`${fullText}Đóng`);
    expect(text.parentElement).toBe(screen.getByRole('banner').nextElementSibling);

    // The way out, pressed while the text is open, closes the text and no more.
    await user.click(screen.getByRole('button', { name: 'Thoát bài' }));
    expect(fault.getAttribute('aria-expanded')).toBe('false');
    expect(exit).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'Thoát bài' }));
    expect(exit).toHaveBeenCalledOnce();

    // Its own close control, back to the line that opened it.
    await user.click(fault);
    await user.click(screen.getByRole('button', { name: 'Đóng' }));
    expect(fault.getAttribute('aria-expanded')).toBe('false');
    expect(document.activeElement).toBe(fault);
  });

  test.each([
    ['a lesson, one banner', 1, true, false],
    ['home, one banner, a short window', 0, false, true],
    ['home, both banners, a tall window', 0, false, false],
    ['home, both banners, a short window', 2, false, true],
  ])('%s: %d of them on one line', (name, buttons, compact, short) => {
    window.matchMedia = (query: string) =>
      ({
        matches: short && query.includes('max-height'),
        addEventListener: () => undefined,
        removeEventListener: () => undefined,
      }) as unknown as MediaQueryList;
    render(<WithStorageBanners compact={compact}>{null}</WithStorageBanners>);
    if (name.includes('both')) showBoth();
    else showFault();
    expect(screen.queryAllByRole('button')).toHaveLength(buttons);
    Reflect.deleteProperty(window, 'matchMedia');
  });
});

describe("a run's copy of the store not taken", () => {
  test('told in the save banner, below a save fault, until the host takes it', async () => {
    fakeHost.setStorageStatus({ ...status('ok'), copy_not_taken: true });
    render(<Page deps={deps} />);
    await advance(0);
    expect(alerts()).toEqual([`${NO_COPY_HEADING} ${SAVE_FAULT_REASONS.no_copy}`]);

    fakeHost.setStorageStatus({ ...status('disk_full'), copy_not_taken: true });
    await advance(STATUS_CHECK_EVERY_MS);
    expect(alerts()).toEqual([`${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS.disk_full}`]);

    fakeHost.setStorageStatus(status('ok'));
    hostHolds({ checked: true, missing: [] });
    await advance(STATUS_CHECK_DURING_FAULT_MS + CONFIRM_PAUSE_MS);
    expect(alerts()).toEqual([]);
  });
});
