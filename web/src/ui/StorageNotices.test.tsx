import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import { useStorageStatusChecks } from '../app/useStorageStatusChecks';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';
import { StorageNotices, UNREADABLE_NOTICE } from './StorageNotices';

vi.mock('../bridge');

function Home() {
  useStorageStatusChecks();
  return <StorageNotices />;
}

const notice = () => screen.queryByRole('status')?.textContent ?? null;
const close = () => userEvent.click(screen.getByRole('button', { name: 'Đã hiểu' }));

beforeEach(() => {
  fakeHost.reset();
  useStorageStatusStore.setState({ saving: 'ok', restoredAtMs: null, restoreNoticeClosed: false });
});

test.each([
  [new Date(2026, 11, 14, 8, 15), '08:15, 14/12/2026'],
  [new Date(2027, 0, 5, 17, 5), '17:05, 05/01/2027'],
])('a store put back from the copy of %s tells the parent its local time', async (at, shown) => {
  fakeHost.setStorageStatus({ saving: 'ok', restored_at_ms: at.getTime() });
  render(<Home />);
  expect(await screen.findByRole('status')).toBeTruthy();
  expect(notice()).toContain(
    `Dữ liệu học tập bị hỏng nên đã được khôi phục từ bản sao lúc ${shown}.`,
  );
});

test('once per run: after it is closed, home does not show it again', async () => {
  fakeHost.setStorageStatus({ saving: 'ok', restored_at_ms: Date.UTC(2026, 5, 1) });
  const { unmount } = render(<Home />);
  await screen.findByRole('status');
  await close();
  expect(notice()).toBeNull();
  unmount();
  render(<Home />);
  await act(async () => undefined);
  expect(fakeHost.calls('learner_storage_status').length).toBeGreaterThan(1);
  expect(notice()).toBeNull();
});

test('no restore, or a host without the command: no notice', async () => {
  fakeHost.setStorageStatus({ saving: 'ok', restored_at_ms: null });
  const { unmount } = render(<Home />);
  await act(async () => undefined);
  expect(notice()).toBeNull();
  unmount();
  fakeHost.reset();
  render(<Home />);
  await act(async () => undefined);
  expect(notice()).toBeNull();
});

test('records found unreadable: told until closed, and again for a record found later', async () => {
  const { watch } = browserStoreDeps;
  render(<Home />);
  act(() => watch.getState().noteUnreadable('quillamo-lop1-settings'));
  expect(notice()).toContain(UNREADABLE_NOTICE);
  await close();
  expect(notice()).toBeNull();
  act(() => watch.getState().noteUnreadable('quillamo-lop1-settings'));
  expect(notice()).toBeNull();
  act(() => watch.getState().noteUnreadable('profile:p-b:quillamo-lop1-progress'));
  expect(notice()).toContain(UNREADABLE_NOTICE);
});
