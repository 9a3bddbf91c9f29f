import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { useStorageStatusChecks } from '../app/useStorageStatusChecks';
import { formatTimeAndDateDmy } from '../lib/clock';
import { PLAYER_SETTINGS_KEY } from '../stores/playerSettingsStore';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../stores/records/registryRecord';
import { useProfileStore } from '../stores/profileStore';
import { RESTORED_RECORDS_KEY } from '../stores/keeping/restoredRecords';
import { SEEN_DAMAGE_KEY } from '../stores/keeping/seenDamage';
import { useStorageStatusStore } from '../stores/keeping/storageStatusStore';
import { browserStoreDeps } from '../stores/keeping/storeDeps';
import { unreadableNotice } from '../stores/keeping/unreadableNotice';
import { STORAGE_NOTICE_LABEL, StorageNotices } from './StorageNotices';

vi.mock('../bridge');

const NOW = new Date(2026, 11, 15, 9, 30).getTime();
const FOLDER = '/home/lan/.local/share/com.merrowlane.app.release/learner-backups/damaged-1';

function Home() {
  useStorageStatusChecks();
  return <StorageNotices clock={{ now: () => NOW }} />;
}

const notice = (
  restoredFromMs: number | null,
  id = 'n-1',
  cause: LearnerStorageNotice['cause'] = 'damaged',
): LearnerStorageNotice => ({
  id,
  cause,
  restored_from_ms: restoredFromMs,
  kept_aside_in: cause === 'damaged' ? FOLDER : null,
});

/** A host that keeps its notice until it is told the family has seen it. */
function hostWithNotice(kept: LearnerStorageNotice) {
  let current: LearnerStorageNotice | null = kept;
  fakeHost.handle('learner_storage_status', () => ({ saving: 'ok', notice: current }));
  fakeHost.handle('learner_storage_notice_seen', ({ id }) => {
    if (id === current?.id) current = null;
    return null;
  });
}

const dialog = () => screen.queryByRole('dialog', { name: STORAGE_NOTICE_LABEL });
const shownText = () => dialog()?.querySelector('p')?.textContent ?? null;
const understood = () => userEvent.click(screen.getByRole('button', { name: 'Đã hiểu' }));

beforeEach(() => {
  fakeHost.reset();
  localStorage.clear();
  useStorageStatusStore.setState({
    saving: 'ok',
    savingKnown: false,
    notice: null,
    seenNoticeIds: [],
  });
  browserStoreDeps.watch.setState({
    unreadableKeys: [],
    unreadableSeen: 0,
    unsaved: null,
    unconfirmed: {},
    refusedTexts: {},
  });
  unreadableNotice.seenHere.setState({ seen: new Map() });
  useProfileStore.setState({
    profiles: [{ id: 'p-a', name: 'Lan', avatar: null, createdAt: '2026-01-01' }],
  });
});

const COPIED = new Date(2026, 11, 14, 8, 5).getTime();
const COPIED_AHEAD = new Date(2027, 0, 5, 17, 45).getTime();

test.each([
  [
    'a damaged store put back from a copy',
    notice(COPIED),
    `Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc 08:05, 14/12/2026, vì tệp dữ liệu bị hỏng. Những gì bé học sau lúc đó có thể không còn nữa. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}`,
  ],
  [
    'a damaged store put back from a copy dated after the clock now',
    notice(COPIED_AHEAD),
    `Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ 17:45, 05/01/2027), vì tệp dữ liệu bị hỏng. Những gì bé học sau lần sao lưu đó có thể không còn nữa. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}`,
  ],
  [
    'a damaged store and no copy left to put back',
    notice(null),
    `Dữ liệu học tập của bé phải bắt đầu lại từ đầu, vì tệp dữ liệu bị hỏng và không có bản sao lưu nào khôi phục được. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}Người rành máy tính có thể thử cứu dữ liệu từ đó.`,
  ],
  [
    'a damaged store, nothing kept aside',
    { ...notice(COPIED), kept_aside_in: null },
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc 08:05, 14/12/2026, vì tệp dữ liệu bị hỏng. Những gì bé học sau lúc đó có thể không còn nữa.',
  ],
  [
    'a missing store put back from a copy',
    notice(COPIED, 'n-1', 'missing'),
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc 08:05, 14/12/2026, vì không tìm thấy tệp dữ liệu. Những gì bé học sau lúc đó có thể không còn nữa.',
  ],
  [
    'a missing store put back from a copy dated after the clock now',
    notice(COPIED_AHEAD, 'n-1', 'missing'),
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ 17:45, 05/01/2027), vì không tìm thấy tệp dữ liệu. Những gì bé học sau lần sao lưu đó có thể không còn nữa.',
  ],
  [
    'a missing store, and no copy',
    notice(null, 'n-1', 'missing'),
    'Dữ liệu học tập của bé phải bắt đầu lại từ đầu, vì không tìm thấy tệp dữ liệu và cũng không có bản sao lưu nào.',
  ],
  [
    'a missing store the host names a folder for',
    { ...notice(COPIED, 'n-1', 'missing'), kept_aside_in: FOLDER },
    'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc 08:05, 14/12/2026, vì không tìm thấy tệp dữ liệu. Những gì bé học sau lúc đó có thể không còn nữa.',
  ],
])('%s: told over home, the focus on its button', async (_, told, text) => {
  hostWithNotice(told);
  render(<Home />);
  await screen.findByRole('dialog', { name: STORAGE_NOTICE_LABEL });
  expect(shownText()).toBe(text);
  expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Đã hiểu' }));
});

test.each([
  ['without a cause: damaged', { cause: undefined }, /, vì tệp dữ liệu bị hỏng\./],
  ['of a cause not known: no news', { cause: 'moved' }, null],
  ['without the folder: no news', { kept_aside_in: undefined }, null],
])("the host's notice %s", async (_, fields, told) => {
  const { id, restored_from_ms, kept_aside_in } = notice(COPIED);
  const answer = JSON.parse(JSON.stringify({ id, restored_from_ms, kept_aside_in, ...fields }));
  fakeHost.setStorageStatus({ saving: 'ok', notice: answer as LearnerStorageNotice });
  render(<Home />);
  await act(async () => undefined);
  if (told === null) expect(dialog()).toBeNull();
  else expect(shownText()).toMatch(told);
});

test('shown at each start until "Đã hiểu" tells the host, which then drops it', async () => {
  hostWithNotice(notice(NOW - 60_000, 'n-7'));
  const first = render(<Home />);
  await screen.findByRole('dialog');
  first.unmount();
  useStorageStatusStore.setState({ notice: null });
  const second = render(<Home />);
  await screen.findByRole('dialog');

  await understood();
  expect(fakeHost.calls('learner_storage_notice_seen').map((c) => c.args)).toEqual([{ id: 'n-7' }]);
  expect(dialog()).toBeNull();
  second.unmount();
  useStorageStatusStore.setState({ notice: null, seenNoticeIds: [] });
  render(<Home />);
  await act(async () => undefined);
  expect(fakeHost.calls('learner_storage_status')).toHaveLength(3);
  expect(dialog()).toBeNull();
});

test('a host that did not hear it: not shown again in this run', async () => {
  hostWithNotice(notice(null));
  fakeHost.handle('learner_storage_notice_seen', () => Promise.reject('read-only'));
  const first = render(<Home />);
  await screen.findByRole('dialog');
  await understood();
  first.unmount();
  render(<Home />);
  await act(async () => undefined);
  expect(useStorageStatusStore.getState().notice).not.toBeNull();
  expect(dialog()).toBeNull();
});

test('no notice, or a host without the command: nothing over home', async () => {
  fakeHost.setStorageStatus({ saving: 'ok', notice: null });
  const { unmount } = render(<Home />);
  await act(async () => undefined);
  expect(dialog()).toBeNull();
  unmount();
  fakeHost.reset();
  render(<Home />);
  await act(async () => undefined);
  expect(dialog()).toBeNull();
});

const progressKey = profileScopedKey(PROGRESS_KEY, 'p-a');
const inventoryKey = profileScopedKey(INVENTORY_KEY, 'p-a');
const aside = (key: string) => `${key}:unreadable:2026-12-14T08:05:00.000Z`;

/** The notice's lines as the parent reads them: its lead, sentences and listed records. */
const lines = () =>
  [...(dialog()?.querySelectorAll('p, li') ?? [])].map((line) => line.textContent);

const STARTS_AGAIN = 'Một phần dữ liệu học tập của bé phải bắt đầu lại.';
const NOT_BACK = 'bị hỏng và không lấy lại được từ bản sao lưu tự động nào';

test("records found unreadable: told after the host's notice, what starts again first, until closed", async () => {
  const { watch } = browserStoreDeps;
  hostWithNotice(notice(null));
  render(<Home />);
  act(() => watch.getState().noteUnreadable(PLAYER_SETTINGS_KEY));
  await screen.findByRole('dialog');
  expect(shownText()).toMatch(
    /^Dữ liệu học tập của bé phải bắt đầu lại từ đầu, vì tệp dữ liệu bị hỏng/,
  );
  await understood();
  expect(lines()).toEqual([
    STARTS_AGAIN,
    `Tốc độ đọc đã chọn trong phần Cài đặt ${NOT_BACK}, nên có thể cần chọn lại. Phần còn đọc được vẫn được giữ.`,
  ]);
  expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Đã hiểu' }));

  // Kept aside meanwhile, none of it readable: the same record, told once,
  // as it is; another found after it.
  act(() => localStorage.setItem(aside(PLAYER_SETTINGS_KEY), '{"state":'));
  act(() => watch.getState().noteUnreadable(progressKey));
  expect(lines()).toEqual([
    STARTS_AGAIN,
    `Những phần sau ${NOT_BACK}:`,
    'Tiến độ học của Lan: bé có thể đã mất một số xu, sao và bài đã học',
    'Tốc độ đọc đã chọn trong phần Cài đặt: đã trở về như lúc đầu, cần chọn lại',
    'Phần còn đọc được vẫn được giữ.',
  ]);
  await understood();
  expect(dialog()).toBeNull();
});

test('records put back or kept aside: told at each start until "Đã hiểu", then only a new one', async () => {
  localStorage.setItem(aside(progressKey), '{"state":{"coins":4');
  localStorage.setItem(aside(PROFILES_KEY), '{"profiles":');
  const restored = { [aside(progressKey)]: COPIED };
  localStorage.setItem(RESTORED_RECORDS_KEY, JSON.stringify({ state: { restored }, version: 0 }));
  const nextStart = (view: { unmount(): void }) => {
    view.unmount();
    browserStoreDeps.watch.setState({ unreadableKeys: [], unreadableSeen: 0 });
    unreadableNotice.seenHere.setState({ seen: new Map() });
    return render(<Home />);
  };
  const told = [
    'Dữ liệu học tập của bé đã được lấy lại.',
    `Tiến độ học của Lan bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${formatTimeAndDateDmy(COPIED)}. Những gì bé học sau lúc đó có thể không còn nữa.`,
    `Danh sách hồ sơ của các bé ${NOT_BACK}, nên đã được lập lại từ dữ liệu học tập của từng bé.`,
  ];
  const first = render(<Home />);
  expect(lines()).toEqual(told);
  const second = nextStart(first);
  expect(lines()).toEqual(told);
  await understood();
  expect(dialog()).toBeNull();
  expect(localStorage.getItem(SEEN_DAMAGE_KEY)).not.toBeNull();

  const third = nextStart(second);
  await act(async () => undefined);
  expect(dialog()).toBeNull();
  act(() => localStorage.setItem(aside(inventoryKey), '{"state":'));
  nextStart(third);
  expect(lines()).toEqual([
    STARTS_AGAIN,
    expect.stringMatching(/^Đồ đã mua trong cửa hàng của Lan bị hỏng/),
  ]);
});

test.each([
  [
    'the disk full',
    'disk_full',
    'Dữ liệu học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.',
  ],
  [
    'the disk with room: the page storage full',
    'ok',
    'Dữ liệu học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.',
  ],
] as const)(
  'a record a copy holds that storage refused, %s as the host says',
  async (_, saving, lead) => {
    localStorage.setItem(progressKey, '{"state":');
    localStorage.setItem(aside(progressKey), '{"state":');
    const restored = { [aside(progressKey)]: COPIED };
    localStorage.setItem(RESTORED_RECORDS_KEY, JSON.stringify({ state: { restored }, version: 0 }));
    fakeHost.setStorageStatus({ saving, notice: null });
    render(<Home />);
    await act(async () => undefined);
    expect(lines()[0]).toBe(lead);
    expect(lines()[1]?.includes('Ổ đĩa của máy vẫn còn chỗ trống')).toBe(saving === 'ok');
  },
);
