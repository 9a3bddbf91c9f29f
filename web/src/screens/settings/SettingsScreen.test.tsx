import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../../bridge/fake';
import { usePlayerSettingsStore } from '../../stores/playerSettingsStore';
import { SettingsScreen } from './SettingsScreen';

vi.mock('../../bridge');

beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('content_asset_exists', () => false);
  usePlayerSettingsStore.setState({ defaultReadingRate: 1 });
});

test('choosing a rate marks it, persists it, and back returns', async () => {
  const onBack = vi.fn();
  render(<SettingsScreen onBack={onBack} />);
  expect(screen.getAllByRole('button', { pressed: false }).map((b) => b.textContent)).toEqual([
    '0.75x',
    '1.25x',
    '1.5x',
  ]);
  await userEvent.click(screen.getByRole('button', { name: '1.25x' }));
  expect(screen.getByRole('button', { name: '1.25x', pressed: true })).toBeTruthy();
  expect(JSON.parse(localStorage.getItem('quillamo-lop1-player-settings')!)).toEqual({
    state: { defaultReadingRate: 1.25, theme: 'light' },
    version: 0,
  });
  await userEvent.click(screen.getByRole('button', { name: '← Quay lại' }));
  expect(onBack).toHaveBeenCalled();
});
