import { act, render, screen } from '@testing-library/react';
import { fakeHost } from '../bridge/fake';
import type { LearnerStorageStatus } from '../bridge/commandTypes';
import { EXPERIENCE_KEY } from '../stores/experienceStore';
import { profileScope } from '../stores/profileRegistry';
import { useProfileStore } from '../stores/profileStore';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { createStorageWatch, type StorageWatch } from '../stores/storageWatch';
import { browserStoreDeps } from '../stores/storeDeps';
import {
  NEWER_RELEASE_MESSAGE,
  SAVE_FAULT_HEADING,
  SAVE_FAULT_REASONS,
  WithStorageBanners,
} from './StorageBanners';
import {
  STATUS_CHECK_AFTER_WRITES_MS,
  STATUS_CHECK_EVERY_MS,
  useStorageStatusChecks,
} from './useStorageStatusChecks';

vi.mock('../bridge');

const status = (saving: LearnerStorageStatus['saving']): LearnerStorageStatus => ({
  saving,
  restored_at_ms: null,
});

function Page({ watch }: { watch: StorageWatch }) {
  useStorageStatusChecks(watch);
  return (
    <WithStorageBanners>
      <input aria-label="screen" />
    </WithStorageBanners>
  );
}

const asks = () => fakeHost.calls('learner_storage_status').length;
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const alerts = () => screen.queryAllByRole('alert').map((a) => a.textContent);

let watch: StorageWatch;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  fakeHost.reset();
  watch = createStorageWatch();
  useStorageStatusStore.setState({ saving: 'ok', restoredAtMs: null });
  browserStoreDeps.watch.setState({ newerScopes: [] });
});
afterEach(() => vi.useRealTimers());

describe('the save-fault banner', () => {
  test.each(['disk_full', 'read_only'] as const)(
    '%s: says why and what to do above the screen, and stays until an answer says "ok"',
    async (fault) => {
      fakeHost.setStorageStatus(status(fault));
      render(<Page watch={watch} />);
      const shownScreen = screen.getByLabelText('screen');
      await advance(0);
      expect(alerts()).toEqual([`${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS[fault]}`]);
      // The screen below is the same element: it keeps its state.
      expect(screen.getByLabelText('screen')).toBe(shownScreen);
      expect(alerts()[0]).toMatch(/^Không lưu được tiến độ/);

      await advance(STATUS_CHECK_EVERY_MS);
      expect(alerts()).toHaveLength(1);
      fakeHost.setStorageStatus(status('ok'));
      act(() => watch.getState().wrote());
      await advance(STATUS_CHECK_AFTER_WRITES_MS);
      expect(alerts()).toEqual([]);
      expect(screen.getByLabelText('screen')).toBe(shownScreen);
    },
  );

  test('asks at start, every 30 s, and once after each burst of writes', async () => {
    fakeHost.setStorageStatus(status('ok'));
    render(<Page watch={watch} />);
    await advance(0);
    expect(asks()).toBe(1);
    for (let i = 0; i < 20; i += 1) {
      act(() => watch.getState().wrote());
      await advance(100);
    }
    expect(asks()).toBe(1);
    await advance(STATUS_CHECK_AFTER_WRITES_MS);
    expect(asks()).toBe(2);
    await advance(STATUS_CHECK_EVERY_MS);
    expect(asks()).toBe(3);
  });

  test.each([
    ['a host without the command', () => fakeHost.reset()],
    ['an answer of another form', () => fakeHost.handle('learner_storage_status', () => 'full')],
    ['a failed check', () => fakeHost.handle('learner_storage_status', () => Promise.reject('x'))],
  ])('%s is no news: nothing is shown and the last answer stands', async (_, answer) => {
    answer();
    render(<Page watch={watch} />);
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

describe('the later-release banner', () => {
  test('shows for the active profile or a global store, not for another profile', async () => {
    useProfileStore.setState({ activeProfileId: 'p-a' });
    render(<WithStorageBanners>{null}</WithStorageBanners>);
    act(() => browserStoreDeps.watch.getState().holdNewer(profileScope('p-b')));
    expect(alerts()).toEqual([]);
    act(() => useProfileStore.setState({ activeProfileId: 'p-b' }));
    expect(alerts()).toEqual([NEWER_RELEASE_MESSAGE]);
    act(() => useProfileStore.setState({ activeProfileId: 'p-a' }));
    expect(alerts()).toEqual([]);
    act(() => browserStoreDeps.watch.getState().holdNewer(EXPERIENCE_KEY));
    expect(alerts()).toEqual([NEWER_RELEASE_MESSAGE]);
  });
});
