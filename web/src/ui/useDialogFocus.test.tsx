import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactNode } from 'react';
import { DefaultGradePrompt } from '../screens/home/DefaultGradePrompt';
import { TutorialModal } from '../screens/home/TutorialModal';
import { Overlay } from './Overlay';
import { useDialogFocus } from './useDialogFocus';

vi.mock('../bridge');

/** A button that opens `dialog`, which closes itself through `close`, among other controls. */
function Opener({ dialog }: { dialog: (close: () => void) => ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button>Trước</button>
      <button onClick={() => setOpen(true)}>Mở</button>
      <input aria-label="Ô dưới" />
      {open && dialog(() => setOpen(false))}
      <button>Sau</button>
    </>
  );
}

const focused = () => document.activeElement;
const named = (name: string) => screen.getByRole('button', { name });
// The test environment does not keep the focus out of inert elements; what
// the browsers do with them is the browser tests' to show.
const inert = (element: Element) => element.closest('[inert]') !== null;

/** Presses `key` `times` times, answering the name of each control it focuses. */
async function focusPath(key: string, times: number) {
  const path: string[] = [];
  for (let i = 0; i < times; i += 1) {
    await userEvent.keyboard(key);
    path.push(focused()?.textContent ?? '');
  }
  return path;
}

test('Tab and Shift+Tab go round the dialog at both ends; what lies beneath is inert and hears no key', async () => {
  const heard: string[] = [];
  const onDocument = (event: KeyboardEvent) => heard.push(event.key);
  document.addEventListener('keydown', onDocument);
  render(
    <Opener
      dialog={(close) => <DefaultGradePrompt grade={3} onKeep={close} onDismiss={close} />}
    />,
  );
  await userEvent.click(named('Mở'));
  const dialog = screen.getByRole('dialog', { name: 'Đặt Lớp 3 làm mặc định?' });
  expect(focused()).toBe(dialog);
  expect(await focusPath('{Tab}', 3)).toEqual(['Để sau', 'Có, đặt mặc định', 'Để sau']);
  expect(await focusPath('{Shift>}{Tab}{/Shift}', 2)).toEqual(['Có, đặt mặc định', 'Để sau']);
  dialog.focus();
  expect(await focusPath('{Shift>}{Tab}{/Shift}', 1)).toEqual(['Có, đặt mặc định']);
  // Shift+Tab as WebKitGTK tells it.
  fireEvent.keyDown(focused()!, { key: 'Unidentified', code: 'Tab', shiftKey: true });
  expect(focused()?.textContent).toBe('Để sau');

  for (const name of ['Trước', 'Mở', 'Sau']) expect(inert(named(name))).toBe(true);
  expect(inert(screen.getByRole('textbox', { name: 'Ô dưới' }))).toBe(true);
  expect(inert(dialog)).toBe(false);
  dialog.focus();
  await userEvent.keyboard('3{ArrowDown}{Enter} ');
  expect(heard).toEqual([]);

  await userEvent.keyboard('{Escape}');
  expect(document.querySelectorAll('[inert]')).toHaveLength(0);
  await userEvent.keyboard('3');
  expect(heard).toEqual(['3']);
  document.removeEventListener('keydown', onDocument);
});

test.each([
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['its button', () => userEvent.click(named('Để sau'))],
  ['a tap outside', () => userEvent.click(screen.getByTestId('overlay-Đặt Lớp 2 làm mặc định?'))],
])('a confirmation closed by %s gives the focus back to what opened it', async (_, close) => {
  const onKeep = vi.fn();
  render(
    <Opener
      dialog={(dismiss) => <DefaultGradePrompt grade={2} onKeep={onKeep} onDismiss={dismiss} />}
    />,
  );
  await userEvent.click(named('Mở'));
  await userEvent.keyboard('{Tab}');
  await close();
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(focused()).toBe(named('Mở'));
  expect(onKeep).not.toHaveBeenCalled();
});

test('a dialog without a way to close takes the focus and stays on Escape', async () => {
  render(<Opener dialog={(close) => <TutorialModal onStart={close} />} />);
  await userEvent.click(named('Mở'));
  const dialog = screen.getByRole('dialog', { name: 'Chào mừng con!' });
  expect(dialog.contains(focused())).toBe(true);
  await userEvent.keyboard('{Escape}');
  expect(screen.getByRole('dialog')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: 'Bắt đầu học nhé!' }));
  expect(focused()).toBe(named('Mở'));
});

/** A dialog with a button that opens a second one over it, which may also come by itself. */
function Nested({ comes }: { comes: boolean }) {
  const [outer, setOuter] = useState(true);
  const [inner, setInner] = useState(false);
  return (
    <>
      <button>Dưới cùng</button>
      {outer && (
        <Overlay label="Ngoài" onClose={() => setOuter(false)} z="z-40">
          <button onClick={() => setInner(true)}>Mở tiếp</button>
          <button onClick={() => setOuter(false)}>Đóng ngoài</button>
        </Overlay>
      )}
      {(inner || comes) && (
        <Overlay label="Trong" onClose={() => setInner(false)} z="z-50">
          <button onClick={() => setInner(false)}>Đóng trong</button>
        </Overlay>
      )}
    </>
  );
}

test('a dialog opened from a dialog holds the keys until it closes, then the one below again', async () => {
  render(<Nested comes={false} />);
  await userEvent.click(named('Mở tiếp'));
  expect(focused()).toBe(screen.getByRole('dialog', { name: 'Trong' }));
  expect(inert(named('Mở tiếp'))).toBe(true);
  expect(inert(named('Dưới cùng'))).toBe(true);
  expect(await focusPath('{Tab}', 2)).toEqual(['Đóng trong', 'Đóng trong']);

  // Escape closes the top one only, and the focus goes back to its opener.
  await userEvent.keyboard('{Escape}');
  expect(screen.getByRole('dialog', { name: 'Ngoài' })).toBeTruthy();
  expect(focused()).toBe(named('Mở tiếp'));
  expect(inert(named('Mở tiếp'))).toBe(false);
  expect(inert(named('Dưới cùng'))).toBe(true);
  expect(await focusPath('{Tab}', 2)).toEqual(['Đóng ngoài', 'Mở tiếp']);
  await userEvent.keyboard('{Escape}');
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(document.querySelectorAll('[inert]')).toHaveLength(0);
});

test('a dialog that comes over an open one, unasked, is on top; what the screen adds meanwhile is beneath', async () => {
  const { rerender } = render(<Nested comes={false} />);
  await userEvent.keyboard('{Tab}{Tab}');
  expect(focused()).toBe(named('Đóng ngoài'));
  rerender(<Nested comes />);
  await waitFor(() => expect(focused()).toBe(screen.getByRole('dialog', { name: 'Trong' })));
  expect(inert(named('Đóng ngoài'))).toBe(true);

  const added = document.createElement('button');
  act(() => document.body.append(added));
  await waitFor(() => expect(inert(added)).toBe(true));
  // Escape is the top one's: it has none, so both stay.
  rerender(<Nested comes={false} />);
  expect(focused()).toBe(named('Đóng ngoài'));
  expect(inert(named('Đóng ngoài'))).toBe(false);
  added.remove();
});

/** A screen that takes the focus and Escape but leaves what is around it in reach. */
function GateScreen({ onCancel }: { onCancel: () => void }) {
  const gate = useDialogFocus<HTMLFormElement>(onCancel, { modal: false });
  return (
    <form ref={gate}>
      <input aria-label="Đáp số" data-autofocus />
    </form>
  );
}

test('a screen that only takes the focus leaves the page in reach, and leaves Escape to a dialog over it', async () => {
  const onCancel = vi.fn();
  render(
    <Opener
      dialog={() => (
        <>
          <GateScreen onCancel={onCancel} />
          <Nested comes={false} />
        </>
      )}
    />,
  );
  await userEvent.click(named('Mở'));
  expect(inert(screen.getByRole('textbox', { name: 'Đáp số' }))).toBe(true);
  await userEvent.keyboard('{Escape}');
  expect(onCancel).not.toHaveBeenCalled();
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(inert(named('Sau'))).toBe(false);
  screen.getByRole('textbox', { name: 'Đáp số' }).focus();
  await userEvent.keyboard('{Escape}');
  expect(onCancel).toHaveBeenCalledTimes(1);
});
