import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { useStorageStatusChecks } from '../app/useStorageStatusChecks';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';
import { STORAGE_NOTICE_LABEL, StorageNotices, UNREADABLE_NOTICE } from './StorageNotices';

vi.mock('../bridge');

const NOW = new Date(2026, 11, 15, 9, 30).getTime();
const FOLDER = '/home/lan/.local/share/com.merrowlane.app.release/learner-backups/damaged-1';

function Home() {
  useStorageStatusChecks();
  return <StorageNotices clock={{ now: () => NOW }} />;
}

const notice = (restoredFromMs: number | null, id = 'n-1'): LearnerStorageNotice => ({
  id,
  restored_from_ms: restoredFromMs,
  kept_aside_in: FOLDER,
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
  useStorageStatusStore.setState({ saving: 'ok', notice: null, seenNoticeIds: [] });
  browserStoreDeps.watch.setState({ unreadableKeys: [], unreadableSeen: 0 });
});

test.each([
  [
    'a copy put back',
    new Date(2026, 11, 14, 8, 5).getTime(),
    `Dữ liệu học tập của bé bị hỏng nên đã được khôi phục từ bản sao lưu tự động lúc 08:05, 14/12/2026. Những gì bé học sau lúc đó không còn nữa. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}`,
  ],
  [
    'a copy dated after the clock now',
    new Date(2027, 0, 5, 17, 45).getTime(),
    `Dữ liệu học tập của bé bị hỏng nên đã được khôi phục từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ 17:45, 05/01/2027). Những gì bé học sau lần sao lưu đó không còn nữa. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}`,
  ],
  [
    'no copy left to put back',
    null,
    `Dữ liệu học tập của bé bị hỏng và không có bản sao lưu nào khôi phục được, nên ứng dụng bắt đầu lại từ đầu. Tệp bị hỏng được giữ lại trong thư mục:${FOLDER}Người rành máy tính có thể thử cứu dữ liệu từ đó.`,
  ],
])('%s: told over home, the focus on its button', async (_, restoredFromMs, text) => {
  hostWithNotice(notice(restoredFromMs));
  render(<Home />);
  await screen.findByRole('dialog', { name: STORAGE_NOTICE_LABEL });
  expect(shownText()).toBe(text);
  expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Đã hiểu' }));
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

test("records found unreadable: told after the host's notice, until closed, and again for a later one", async () => {
  const { watch } = browserStoreDeps;
  hostWithNotice(notice(null));
  render(<Home />);
  act(() => watch.getState().noteUnreadable('quillamo-lop1-settings'));
  await screen.findByRole('dialog');
  expect(shownText()).toMatch(/^Dữ liệu học tập của bé bị hỏng/);
  await understood();
  expect(shownText()).toBe(UNREADABLE_NOTICE);
  expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Đã hiểu' }));
  await understood();
  expect(dialog()).toBeNull();
  act(() => watch.getState().noteUnreadable('quillamo-lop1-settings'));
  expect(dialog()).toBeNull();
  act(() => watch.getState().noteUnreadable('profile:p-b:quillamo-lop1-progress'));
  expect(shownText()).toBe(UNREADABLE_NOTICE);
});
