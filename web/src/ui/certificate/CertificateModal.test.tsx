import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { fakeHost } from '../../bridge/fake';
import { lessonsByGrade } from '../../content/curriculum';
import { manualClock } from '../../testing/testStores';
import { stubCanvas } from '../../testing/canvasStub';
import { useExperienceStore } from '../../stores/experienceStore';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProfileStore } from '../../stores/profileStore';
import { useProgressStore } from '../../stores/progressStore';
import { EnvironmentContext } from '../environment';
import {
  AfterGestureContext,
  installGestureEnd,
  type AfterGesture,
  type GestureEnd,
} from '../presses/gestureEnd';
import { pressWaitMs } from '../presses/pressWait';
import { gesturesEndedBy } from '../../testing/dialogGestures';
import { onFakeClock, passed, pressingUser, typed } from '../../testing/presses';
import { CertificateModal } from './CertificateModal';
import { CertificateSvg } from './CertificateSvg';
import { NO_PNG } from './svgToPng';

vi.mock('../../bridge');

const AVATAR = 'asset://localhost/a.png?v=1';
const MASCOT = 'zeb://localhost/assets/mascot.png';

beforeEach(() => {
  fakeHost.reset();
  useProfileStore.setState({
    profiles: [{ id: 'p', name: 'Na', avatar: AVATAR, createdAt: '2026-01-01' }],
    activeProfileId: 'p',
  });
  useInventoryStore.setState({ equipped: { look: null, background: null, pet: null } });
  useExperienceStore.setState({ mascotPath: MASCOT });
  useProgressStore.setState({
    lessons: {
      [lessonsByGrade[2][0]!.id]: { completed: true, bestScore: 1, stars: 3 },
      [lessonsByGrade[2][1]!.id]: { completed: true, bestScore: 0.8, stars: 2 },
      '1.1': { completed: true, bestScore: 1, stars: 3 },
    },
  });
  vi.stubGlobal('fetch', async (url: string) =>
    url === 'zeb://localhost/missing.png'
      ? new Response('nope', { status: 404, headers: { 'Content-Type': 'text/plain' } })
      : new Response(new Uint8Array([1, 2, 3]), { headers: { 'Content-Type': 'image/png' } }),
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const PNG_BYTES = 'data:image/png;base64,AQID';

function showCertificate(onClose = vi.fn(), afterGesture: AfterGesture = (ask) => ask()) {
  const view = render(
    <EnvironmentContext.Provider value={{ clock: manualClock('2026-03-05'), random: Math.random }}>
      <AfterGestureContext.Provider value={afterGesture}>
        <CertificateModal grade={2} onClose={onClose} />
      </AfterGestureContext.Provider>
    </EnvironmentContext.Provider>,
  );
  return { ...view, dialog: screen.getByRole('dialog', { name: 'Chứng nhận Lớp 2' }) };
}
/** Draws the certificate alone, for Na in grade 1 unless `props` say otherwise. */
const drawCertificate = (props: Partial<Parameters<typeof CertificateSvg>[0]>) =>
  render(
    <CertificateSvg
      childName="Na"
      grade={1}
      starsInGrade={3}
      dateStr="01/01/2026"
      avatarSrc={null}
      mascotSrc={null}
      {...props}
    />,
  );

const pictures = () =>
  Object.fromEntries(
    [...document.querySelectorAll('image')].map((i) => [
      i.getAttribute('data-picture'),
      i.getAttribute('href'),
    ]),
  );
const saveButton = () => screen.getByRole('button', { name: /📥 Tải về|Đang lưu\.\.\./ });

test.each<[string, string | null, string | null, Record<string, string>, boolean]>([
  ['both', 'a', 'm', { main: 'a', badge: 'm' }, false],
  ['only the profile picture', 'a', null, { main: 'a' }, false],
  ['only the mascot', null, 'm', { main: 'm' }, false],
  ['none', null, null, {}, true],
])('picture matrix, %s', (_, avatarSrc, mascotSrc, shown, dino) => {
  drawCertificate({ avatarSrc, mascotSrc });
  expect(pictures()).toEqual(shown);
  expect(screen.queryByText('🦕') !== null).toBe(dino);
  expect(document.querySelectorAll('circle[stroke="var(--color-mint)"]')).toHaveLength(
    shown.badge ? 1 : 0,
  );
});

test('the stars are grouped, the date is not', () => {
  drawCertificate({ grade: 5, starsInGrade: 1200, dateStr: '05/03/2026' });
  expect(screen.getByText('⭐ 1.200 sao đã đạt được')).toBeTruthy();
  expect(screen.getByText('Ngày 05/03/2026')).toBeTruthy();
});

test("the overlay certifies the active profile with the grade's stars, today's date and data-URL pictures", async () => {
  const { dialog } = showCertificate();
  expect(within(dialog).getByText('Na')).toBeTruthy();
  expect(within(dialog).getByText('LỚP 2')).toBeTruthy();
  expect(within(dialog).getByText('⭐ 5 sao đã đạt được')).toBeTruthy();
  expect(within(dialog).getByText('Ngày 05/03/2026')).toBeTruthy();
  // Until a picture has loaded the dinosaur stands in.
  expect(within(dialog).getByText('🦕')).toBeTruthy();
  await waitFor(() => expect(pictures()).toEqual({ main: PNG_BYTES, badge: PNG_BYTES }));
  expect(document.activeElement).toBe(dialog);
});

test('a second quick Return on what opened the certificate saves nothing', async () => {
  function CertificateOffer() {
    const [open, setOpen] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          🖼 Xem giấy khen
        </button>
        {open && <CertificateModal grade={2} onClose={() => setOpen(false)} />}
      </>
    );
  }
  render(<CertificateOffer />);
  await typed('{Enter}{Enter}')(userEvent.setup(), screen.getByRole('button'));
  expect(screen.getByRole('dialog')).toBeTruthy();
  expect(fakeHost.calls('plugin:dialog|save')).toEqual([]);
});

test('without an active profile the child is "Bé"; a look replaces the mascot; an error status shows nothing', async () => {
  useProfileStore.setState({ activeProfileId: 'gone' });
  useExperienceStore.setState({ mascotPath: 'zeb://localhost/missing.png' });
  const fetched = vi.spyOn(globalThis, 'fetch');
  const { dialog, unmount } = showCertificate();
  expect(within(dialog).getByText('Bé')).toBeTruthy();
  await waitFor(() => expect(fetched).toHaveBeenCalledWith('zeb://localhost/missing.png'));
  expect(pictures()).toEqual({});
  unmount();
  useInventoryStore.setState({ equipped: { look: 'mu', background: null, pet: null } });
  showCertificate();
  await waitFor(() => expect(fetched).toHaveBeenCalledWith('zeb://localhost/assets/shop/mu.png'));
});

test('a look the packs no longer hold: the plain mascot is drawn', async () => {
  useProfileStore.setState({ activeProfileId: 'gone' });
  useInventoryStore.setState({ equipped: { look: 'gone-look', background: null, pet: null } });
  vi.stubGlobal('fetch', async (url: string) =>
    url === MASCOT
      ? new Response(new Uint8Array([1, 2, 3]), { headers: { 'Content-Type': 'image/png' } })
      : new Response('nope', { status: 404, headers: { 'Content-Type': 'text/plain' } }),
  );
  showCertificate();
  await waitFor(() => expect(pictures()).toEqual({ main: PNG_BYTES }));
});

describe('saving', () => {
  const answerDialog = (path: string | null) => fakeHost.handle('plugin:dialog|save', () => path);

  test('the dialog proposes the file name; the PNG goes to the chosen path', async () => {
    stubCanvas();
    answerDialog('/home/na/giay.png');
    fakeHost.handle('write_binary_file', () => null);
    showCertificate();
    await userEvent.click(saveButton());
    await waitFor(() => expect(fakeHost.calls('write_binary_file')).toHaveLength(1));
    expect(fakeHost.calls('plugin:dialog|save')[0]!.args).toEqual({
      options: {
        defaultPath: 'giay-khen-lop-2.png',
        filters: [{ name: 'PNG', extensions: ['png'] }],
      },
    });
    expect(fakeHost.calls('write_binary_file')[0]!.args).toEqual({
      path: '/home/na/giay.png',
      base64Data: 'iVBORw0KGgo=',
    });
    await waitFor(() => expect(saveButton().textContent).toBe('📥 Tải về'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  test.each<[string, string | null, { dataUrl?: string; hostFails?: boolean }, string | null]>([
    ['a cancelled dialog writes nothing and says nothing', null, {}, null],
    [
      'a host failure shows its message',
      '/x.png',
      { hostFails: true },
      'Không ghi được /x.png: hỏng',
    ],
    ['an empty PNG is never written', '/x.png', { dataUrl: 'data:,' }, NO_PNG],
  ])('%s', async (_, path, options, message) => {
    stubCanvas({ dataUrl: options.dataUrl });
    answerDialog(path);
    fakeHost.handle('write_binary_file', ({ path: target }) => {
      if (options.hostFails) throw `Không ghi được ${String(target)}: hỏng`;
      return null;
    });
    showCertificate();
    await userEvent.click(saveButton());
    await waitFor(() => expect(saveButton().textContent).toBe('📥 Tải về'));
    expect(screen.queryByRole('alert')?.textContent ?? null).toBe(message);
    expect(fakeHost.calls('write_binary_file')).toHaveLength(options.hostFails ? 1 : 0);
  });

  test('a second press while saving starts nothing', async () => {
    stubCanvas();
    let answer!: (path: string | null) => void;
    fakeHost.handle('plugin:dialog|save', () => new Promise((r) => (answer = r)));
    showCertificate();
    const button = saveButton();
    act(() => {
      button.click();
      button.click();
    });
    expect(fakeHost.calls('plugin:dialog|save')).toHaveLength(1);
    expect(button.textContent).toBe('Đang lưu...');
    expect(button).toHaveProperty('disabled', true);
    await act(async () => answer(null));
    expect(button.textContent).toBe('📥 Tải về');
  });
});

describe('saving after the gesture of the press', () => {
  onFakeClock();
  let end: GestureEnd;
  beforeEach(() => {
    end = installGestureEnd(window);
    stubCanvas();
    fakeHost.handle('plugin:dialog|save', () => '/home/na/giay.png');
    fakeHost.handle('write_binary_file', () => null);
  });
  afterEach(() => end.uninstall());
  const dialogAsked = () => fakeHost.calls('plugin:dialog|save').length;

  test.each(gesturesEndedBy)(
    '%s on "📥 Tải về" asks for the dialog once it is over, and once only',
    async (_, gesture, ending) => {
      showCertificate(vi.fn(), end.afterGesture);
      const user = pressingUser();
      await gesture(user, saveButton());
      expect(dialogAsked()).toBe(0);
      expect(saveButton()).toHaveProperty('disabled', true);
      await ending(user, saveButton());
      await waitFor(() => expect(fakeHost.calls('write_binary_file')).toHaveLength(1));
      expect(dialogAsked()).toBe(1);
    },
  );

  test('a certificate closed before the gesture is over asks for no dialog', async () => {
    const { unmount } = showCertificate(vi.fn(), end.afterGesture);
    await pressingUser().click(saveButton());
    unmount();
    await passed(pressWaitMs());
    expect(dialogAsked()).toBe(0);
  });
});
