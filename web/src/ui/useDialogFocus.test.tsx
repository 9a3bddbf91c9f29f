import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { DefaultGradePrompt } from '../screens/home/DefaultGradePrompt';
import { TutorialModal } from '../screens/home/TutorialModal';

vi.mock('../bridge');

/** A button that opens `dialog`, which closes itself through `close`. */
function Opener({ dialog }: { dialog: (close: () => void) => React.ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Mở</button>
      {open && dialog(() => setOpen(false))}
    </>
  );
}

test('a confirmation takes the focus, closes on Escape and gives the focus back', async () => {
  const onKeep = vi.fn();
  render(
    <Opener
      dialog={(close) => <DefaultGradePrompt grade={2} onKeep={onKeep} onDismiss={close} />}
    />,
  );
  const opener = screen.getByRole('button', { name: 'Mở' });
  await userEvent.click(opener);
  const dialog = screen.getByRole('dialog', { name: 'Đặt Lớp 2 làm mặc định?' });
  expect(dialog.contains(document.activeElement)).toBe(true);
  await userEvent.keyboard('{Escape}');
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(document.activeElement).toBe(opener);
  expect(onKeep).not.toHaveBeenCalled();
});

test('a dialog without a way to close takes the focus and stays on Escape', async () => {
  render(<Opener dialog={(close) => <TutorialModal onStart={close} />} />);
  const opener = screen.getByRole('button', { name: 'Mở' });
  await userEvent.click(opener);
  const dialog = screen.getByRole('dialog', { name: 'Chào mừng con!' });
  expect(dialog.contains(document.activeElement)).toBe(true);
  await userEvent.keyboard('{Escape}');
  expect(screen.getByRole('dialog')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: 'Bắt đầu học nhé!' }));
  expect(document.activeElement).toBe(opener);
});
