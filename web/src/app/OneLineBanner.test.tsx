import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EXPERIENCE_KEY } from '../stores/experienceStore';
import { useStorageStatusStore } from '../stores/keeping/storageStatusStore';
import { browserStoreDeps } from '../stores/keeping/storeDeps';
import { BannerTextPlace } from '../ui/BannerTextPlace';
import { newerReleaseText } from '../ui/newerReleaseText';
import { OPENED_TEXT_LABELS, SAVE_FAULT_HEADING, SAVE_FAULT_REASONS } from './StorageBanners';
import { WithStorageBanners } from './StorageBanners';

vi.mock('../bridge');

const FAULT_TEXT = `${SAVE_FAULT_HEADING} ${SAVE_FAULT_REASONS.disk_full}`;
const NEWER_RELEASE_MESSAGE = newerReleaseText(
  { newer: [EXPERIENCE_KEY], heldToo: [] },
  () => undefined,
);

/** A lesson's top bar and place for the text, under both banners, each one line. */
function lessonUnderBothBanners() {
  render(
    <WithStorageBanners compact>
      <header>
        <button type="button">Thoát bài</button>
      </header>
      <BannerTextPlace />
    </WithStorageBanners>,
  );
  act(() => {
    useStorageStatusStore.setState({ saving: 'disk_full' });
    browserStoreDeps.watch.getState().holdNewer(EXPERIENCE_KEY);
  });
  return {
    fault: screen.getByRole('button', { name: FAULT_TEXT }),
    release: screen.getByRole('button', { name: NEWER_RELEASE_MESSAGE }),
  };
}

const openedText = () => screen.queryByRole('dialog');

/** The opened text, named for what it says, holds the focus, and a screen reader reads it whole. */
function expectFocusedText(banner: keyof typeof OPENED_TEXT_LABELS, words: string) {
  const text = openedText();
  expect(text?.getAttribute('aria-label')).toBe(OPENED_TEXT_LABELS[banner]);
  expect(document.activeElement).toBe(text);
  const described = document.getElementById(text!.getAttribute('aria-describedby')!);
  expect(described?.textContent).toBe(words);
}

beforeEach(() => {
  const { watch } = browserStoreDeps;
  watch.setState({ newerScopes: [], refusedTexts: {}, unconfirmed: {}, unsaved: null, faults: 0 });
  useStorageStatusStore.setState({ saving: 'ok', notice: null });
});

test.each([
  ['"Đóng"', () => userEvent.click(screen.getByRole('button', { name: 'Đóng' }))],
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['a press on the way out', () => userEvent.click(screen.getByText('Thoát bài'))],
  ['its line again', () => userEvent.click(screen.getByRole('button', { name: FAULT_TEXT }))],
])(
  'an opened text takes the focus; %s closes it and gives the focus back to its line',
  async (_, close) => {
    const { fault } = lessonUnderBothBanners();
    await userEvent.click(fault);
    expectFocusedText('fault', FAULT_TEXT);
    await close();
    expect(openedText()).toBeNull();
    expect(document.activeElement).toBe(fault);
  },
);

test('opened from the keyboard, then from the other line: the focus follows, and goes back to the line last pressed', async () => {
  const { fault, release } = lessonUnderBothBanners();
  fault.focus();
  await userEvent.keyboard('{Enter}');
  expectFocusedText('fault', FAULT_TEXT);
  await userEvent.click(release);
  expectFocusedText('release', NEWER_RELEASE_MESSAGE);
  await userEvent.keyboard('{Escape}');
  expect(openedText()).toBeNull();
  expect(document.activeElement).toBe(release);
});

test('while a text is open, Tab goes round its "Đóng" and both lines; the screen below is inert and hears no key', async () => {
  const heard: string[] = [];
  const onDocument = (event: KeyboardEvent) => heard.push(event.key);
  document.addEventListener('keydown', onDocument);
  const { fault, release } = lessonUnderBothBanners();
  await userEvent.click(fault);
  const close = screen.getByRole('button', { name: 'Đóng' });
  const round = [];
  for (const key of ['{Tab}', '{Tab}', '{Tab}', '{Tab}', '{Shift>}{Tab}{/Shift}']) {
    await userEvent.keyboard(key);
    round.push(document.activeElement);
  }
  expect(round).toEqual([close, fault, release, close, release]);
  expect(screen.getByText('Thoát bài').closest('[inert]')).not.toBeNull();
  expect([fault, release, close].filter((control) => control.closest('[inert]'))).toEqual([]);
  await userEvent.keyboard('3{ArrowLeft}{Escape}');
  expect(heard).toEqual([]);
  expect(openedText()).toBeNull();
  expect(document.querySelectorAll('[inert]')).toHaveLength(0);
  document.removeEventListener('keydown', onDocument);
});
