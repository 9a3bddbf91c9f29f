import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import { useStorageStatusChecks } from '../app/useStorageStatusChecks';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { RestoreNotice } from './RestoreNotice';

vi.mock('../bridge');

function Home() {
  useStorageStatusChecks();
  return <RestoreNotice />;
}

const notice = () => screen.queryByRole('status')?.textContent ?? null;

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
  await userEvent.click(await screen.findByRole('button', { name: 'Đã hiểu' }));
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
