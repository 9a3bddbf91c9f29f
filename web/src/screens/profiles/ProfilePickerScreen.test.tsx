import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useProfileStore } from '../../stores/profileStore';
import { ProfilePickerScreen } from './ProfilePickerScreen';

vi.mock('../../bridge');

test('the active card is outlined; a press makes its profile active, then goes home', async () => {
  useProfileStore.setState({
    profiles: [
      { id: 'a', name: 'An', avatar: 'asset://localhost/a.png?v=1', createdAt: '2026-01-01' },
      { id: 'b', name: 'Bi', avatar: null, createdAt: '2026-01-01' },
    ],
    activeProfileId: 'a',
  });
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
