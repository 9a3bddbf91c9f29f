import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useProfileStore } from '../../stores/profileStore';
import { PROGRESS_KEY, profileScopedKey } from '../../stores/records/registryRecord';
import { useStorageStatusStore } from '../../stores/keeping/storageStatusStore';
import { browserStoreDeps } from '../../stores/keeping/storeDeps';
import { STORAGE_NOTICE_LABEL } from '../../ui/StorageNotices';
import { ProfilePickerScreen } from './ProfilePickerScreen';

vi.mock('../../bridge');

beforeEach(() => {
  localStorage.clear();
  useStorageStatusStore.setState({ notice: null, seenNoticeIds: [] });
  browserStoreDeps.watch.setState({ unreadableKeys: [], unreadableSeen: 0, refusedTexts: {} });
  useProfileStore.setState({
    profiles: [
      { id: 'a', name: 'An', avatar: 'asset://localhost/a.png?v=1', createdAt: '2026-01-01' },
      { id: 'b', name: 'Bi', avatar: null, createdAt: '2026-01-01' },
    ],
    activeProfileId: 'a',
  });
});

test('the active card is outlined; a press makes its profile active, then goes home', async () => {
  const onSelect = vi.fn(() => expect(useProfileStore.getState().activeProfileId).toBe('b'));
  const onOpenParent = vi.fn();
  render(<ProfilePickerScreen onSelect={onSelect} onOpenParent={onOpenParent} />);
  const an = screen.getByRole('button', { name: 'An' });
  expect(an.style.outline).toBe('3px solid var(--color-violet)');
  expect(an.querySelector('img')?.getAttribute('src')).toBe('asset://localhost/a.png?v=1');
  expect(screen.getByRole('button', { name: 'Bi' }).style.outline).toBe('');
  await userEvent.click(screen.getByRole('button', { name: 'Bi' }));
  expect(onSelect).toHaveBeenCalledTimes(1);
  await userEvent.click(screen.getByRole('button', { name: '👪 Quản lý hồ sơ (Phụ huynh)' }));
  expect(onOpenParent).toHaveBeenCalledTimes(1);
});

test.each([
  [
    "the host's store put back",
    () =>
      useStorageStatusStore.setState({
        notice: { id: 'n-1', cause: 'missing', restored_from_ms: null, kept_aside_in: null },
      }),
    /Dữ liệu học tập của bé phải bắt đầu lại từ đầu/,
  ],
  [
    "a child's record, not the active child's, found cut",
    () => {
      const key = profileScopedKey(PROGRESS_KEY, 'b');
      localStorage.setItem(key, '{"state":');
      browserStoreDeps.watch.getState().noteUnreadable(key);
    },
    /Tiến độ học của Bi bị hỏng/,
  ],
])('%s: told over the picker, before anyone picks', async (_, found, told) => {
  const onSelect = vi.fn();
  render(<ProfilePickerScreen onSelect={onSelect} onOpenParent={() => undefined} />);
  act(found);
  const notice = screen.getByRole('dialog', { name: STORAGE_NOTICE_LABEL });
  expect(notice.textContent).toMatch(told);
  const understood = screen.getByRole('button', { name: 'Đã hiểu' });
  expect(document.activeElement).toBe(understood);
  await userEvent.click(understood);
  expect(screen.queryByRole('dialog')).toBeNull();
  await userEvent.click(screen.getByRole('button', { name: 'Bi' }));
  expect(onSelect).toHaveBeenCalledTimes(1);
});
