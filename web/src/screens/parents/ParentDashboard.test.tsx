import { keepDigitGroups } from '../../lib/digitGroups';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../../bridge/fake';
import { lessonById } from '../../content/curriculum';
import { DEFAULT_EXPERIENCE, useExperienceStore } from '../../stores/experienceStore';
import { useProfileStore } from '../../stores/profileStore';
import { DEFAULT_PROGRESS } from '../../stores/records/progressRules';
import { useProgressStore } from '../../stores/progressStore';
import { EnvironmentContext } from '../../ui/environment';
import { readFailure } from '../../lib/failureKind';
import { onFakeClock, pressingUser, withGestureGuard } from '../../testing/presses';
import { LATEST_MESSAGE, NO_SERVER_NOTE, UPDATED_MESSAGE } from './ContentUpdateSection';
import { ParentDashboard } from './ParentDashboard';

vi.mock('../../bridge');

const profile = (id: string, avatar: string | null = null) => ({
  id,
  name: `Bé ${id}`,
  avatar,
  createdAt: '2026-01-01',
});
let now: number;

beforeEach(() => {
  fakeHost.reset();
  now = 1000;
  useProfileStore.setState({ profiles: [profile('a')], activeProfileId: 'a' });
  useProgressStore.setState({ ...DEFAULT_PROGRESS, releaseInitialized: true });
  useExperienceStore.setState(DEFAULT_EXPERIENCE);
});

const showDashboard = (baseUrl = 'http://127.0.0.1:9') =>
  render(
    <EnvironmentContext.Provider value={{ random: Math.random, clock: { now: () => now } }}>
      <ParentDashboard baseUrl={baseUrl} />
    </EnvironmentContext.Provider>,
  );
const title = (id: string) => lessonById(id)!.ten_bai;
const button = (name: string | RegExp) => screen.getByRole('button', { name });
const names = () => useProfileStore.getState().profiles.map((p) => p.name);

describe('progress', () => {
  test('summary, topic rows and the weak lessons: 0.69 is listed as 69%, 0.7 is not', () => {
    useProgressStore.setState({
      totalStars: 7,
      streakDays: 3,
      lessons: {
        '1.2': { completed: true, bestScore: 0.69, stars: 1 },
        '1.1': { completed: true, bestScore: 0.7, stars: 2 },
        'g3-1.1': { completed: true, bestScore: 0.2, stars: 1 },
        '1.3': { completed: true, bestScore: 0.2, stars: 1 },
        'g9-1.1': { completed: true, bestScore: 0, stars: 0 },
      },
    });
    showDashboard();
    expect(
      within(screen.getByTestId('summary'))
        .getAllByText(/^\d/)
        .map((e) => e.textContent),
    ).toEqual(['4/346', '7', '3']);
    expect(
      [...document.querySelectorAll('[data-testid^="grade-progress-"] h3')].map(
        (h) => h.textContent,
      ),
    ).toEqual([expect.stringMatching(/^Lớp 1 · 3\//), expect.stringMatching(/^Lớp 3 · 1\//)]);
    expect(
      within(screen.getByTestId('weak-lessons'))
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual([
      `1.3 · ${title('1.3')}20%`,
      // Digit groups of a title stay together on screen ("1 000" with a no-break space).
      `g3-1.1 · ${keepDigitGroups(title('g3-1.1'))}20%`,
      `1.2 · ${title('1.2')}69%`,
    ]);
  });

  test('without a weak lesson: the encouraging note', () => {
    showDashboard();
    expect(screen.getByText('Chưa có bài nào dưới ngưỡng — con đang học tốt!')).toBeTruthy();
  });
});

describe('profiles', () => {
  test('"+ Thêm bé (tối đa 4)" adds "Bé n" up to four, then is disabled', async () => {
    showDashboard();
    expect(screen.queryByRole('button', { name: '🗑 Xoá hồ sơ' })).toBeNull();
    for (let n = 2; n <= 4; n++) await userEvent.click(button('+ Thêm bé (tối đa 4)'));
    expect(names()).toEqual(['Bé a', 'Bé 2', 'Bé 3', 'Bé 4']);
    expect(useProfileStore.getState().activeProfileId).toBe('a');
    expect(button('+ Thêm bé (tối đa 4)')).toHaveProperty('disabled', true);
  });

  test('a name is stored trimmed on leaving the field; an empty one is not stored', async () => {
    showDashboard();
    const field = screen.getByRole('textbox', { name: 'Tên bé' });
    await userEvent.clear(field);
    await userEvent.type(field, '  Na  ');
    await userEvent.tab();
    expect(names()).toEqual(['Na']);
    await userEvent.clear(field);
    await userEvent.tab();
    expect(names()).toEqual(['Na']);
    expect(field).toHaveProperty('value', '');
  });

  test('deleting asks twice; deleting the active profile makes the next one active', async () => {
    useProfileStore.setState({ profiles: [profile('a'), profile('b')], activeProfileId: 'a' });
    showDashboard();
    const row = within(screen.getByTestId('profile-a'));
    await userEvent.click(row.getByRole('button', { name: '🗑 Xoá hồ sơ' }));
    expect(names()).toEqual(['Bé a', 'Bé b']);
    const confirm = row.getByRole('button', { name: 'Bấm lần nữa để xoá hẳn' });
    // A press counts once the double-click time since the first has passed.
    await waitFor(() => expect(confirm.getAttribute('aria-disabled')).toBeNull());
    await userEvent.click(confirm);
    expect(names()).toEqual(['Bé b']);
    expect(useProfileStore.getState().activeProfileId).toBe('b');
    expect(screen.queryByRole('button', { name: '🗑 Xoá hồ sơ' })).toBeNull();
  });

  test('deleted from the keyboard, the focus stays in the list: the next row, else the one before; the child is named', async () => {
    useProfileStore.setState({
      profiles: [profile('a'), profile('b'), profile('c')],
      activeProfileId: 'a',
    });
    showDashboard();
    const nameField = (id: string) =>
      within(screen.getByTestId(`profile-${id}`)).getByRole('textbox', { name: 'Tên bé' });
    const deleteByKeyboard = async (id: string) => {
      within(screen.getByTestId(`profile-${id}`))
        .getByRole('button', { name: '🗑 Xoá hồ sơ' })
        .focus();
      await userEvent.keyboard('{Enter}');
      const confirm = within(screen.getByTestId(`profile-${id}`)).getByRole('button', {
        name: 'Bấm lần nữa để xoá hẳn',
      });
      await waitFor(() => expect(confirm.getAttribute('aria-disabled')).toBeNull());
      await userEvent.keyboard('{Enter}');
    };

    await deleteByKeyboard('b');
    expect(names()).toEqual(['Bé a', 'Bé c']);
    expect(document.activeElement).toBe(nameField('c'));
    expect(screen.getByText('Đã xoá hồ sơ của Bé b.').closest('[role=status]')).not.toBeNull();

    await deleteByKeyboard('c');
    expect(document.activeElement).toBe(nameField('a'));
    screen.getByText('Đã xoá hồ sơ của Bé c.');
  });
});

describe('changing a picture', () => {
  const avatar = () => useProfileStore.getState().profiles[0]!.avatar;

  test('the chosen file is uploaded and shown by its asset URL; each upload is a new "?v="', async () => {
    fakeHost.handle('plugin:dialog|open', () => '/home/me/be.png');
    fakeHost.handle('upload_avatar', () => ({ path: '/data/user-content/avatar/a.png' }));
    showDashboard();
    await userEvent.click(button('Đổi ảnh'));
    await waitFor(() =>
      expect(avatar()).toBe('asset://localhost/%2Fdata%2Fuser-content%2Favatar%2Fa.png?v=1000'),
    );
    expect(fakeHost.calls('plugin:dialog|open')[0]!.args).toEqual({
      options: {
        multiple: false,
        filters: [{ name: 'Ảnh', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
      },
    });
    expect(fakeHost.calls('upload_avatar')[0]!.args).toEqual({
      profileId: 'a',
      srcPath: '/home/me/be.png',
    });
    now = 2000;
    await userEvent.click(button('Đổi ảnh'));
    await waitFor(() => expect(avatar()).toMatch(/\?v=2000$/));
  });

  test.each([
    ['a cancelled dialog', null],
    ['a list of paths', ['/a.png', '/b.png']],
  ])('%s uploads nothing', async (_, answer) => {
    fakeHost.handle('plugin:dialog|open', () => answer);
    showDashboard();
    await userEvent.click(button('Đổi ảnh'));
    await waitFor(() => expect(button('Đổi ảnh')).toHaveProperty('disabled', false));
    expect(fakeHost.calls('upload_avatar')).toEqual([]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  test('a failure shows the host message under the row and keeps the picture', async () => {
    useProfileStore.setState({ profiles: [profile('a', 'asset://localhost/old')] });
    fakeHost.handle('plugin:dialog|open', () => '/x.gif');
    fakeHost.handle('upload_avatar', () => {
      throw 'Không sao chép được ảnh đại diện: hỏng';
    });
    showDashboard();
    await userEvent.click(button('Đổi ảnh'));
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Không sao chép được ảnh đại diện: hỏng',
    );
    expect(avatar()).toBe('asset://localhost/old');
  });

  test('while one change runs a second press opens nothing; "Đang tải..." during the upload', async () => {
    let chosen!: (path: string) => void;
    let saved!: (answer: { path: string }) => void;
    fakeHost.handle('plugin:dialog|open', () => new Promise((r) => (chosen = r)));
    fakeHost.handle('upload_avatar', () => new Promise((r) => (saved = r)));
    showDashboard();
    act(() => {
      button('Đổi ảnh').click();
      button('Đổi ảnh').click();
    });
    expect(fakeHost.calls('plugin:dialog|open')).toHaveLength(1);
    await act(async () => chosen('/p.png'));
    expect(button('Đang tải...')).toHaveProperty('disabled', true);
    await act(async () => saved({ path: '/p.png' }));
    expect(button('Đổi ảnh')).toHaveProperty('disabled', false);
  });

  test('an upload answered after the parents area has gone is dropped', async () => {
    let saved!: (answer: { path: string }) => void;
    fakeHost.handle('plugin:dialog|open', () => '/p.png');
    fakeHost.handle('upload_avatar', () => new Promise((r) => (saved = r)));
    const { unmount } = showDashboard();
    await userEvent.click(button('Đổi ảnh'));
    await waitFor(() => expect(fakeHost.calls('upload_avatar')).toHaveLength(1));
    unmount();
    await act(async () => saved({ path: '/p.png' }));
    expect(avatar()).toBeNull();
  });
});

describe('content update', () => {
  test.each([
    ['updated', `✅ ${UPDATED_MESSAGE}`],
    ['already_latest', `✅ ${LATEST_MESSAGE}`],
  ])('%s', async (answer, status) => {
    fakeHost.handle('check_and_update_common_pack', () => answer);
    showDashboard();
    await userEvent.click(button('Kiểm tra cập nhật'));
    expect((await screen.findByText(status)).style.color).toBe('var(--color-mint-deep)');
    expect(fakeHost.calls('check_and_update_common_pack')[0]!.args).toEqual({
      baseUrl: 'http://127.0.0.1:9',
    });
  });

  test.each([
    ['Không tìm thấy gói nội dung phụ trợ trên máy chủ', 'Kiểm tra cập nhật'],
    ['error sending request for url (http://127.0.0.1:9/catalog.json): refused', 'Thử lại'],
  ])('a failure: the Vietnamese sentence, the host text, then %j', async (technical, again) => {
    fakeHost.handle('check_and_update_common_pack', () => {
      throw technical;
    });
    showDashboard();
    await userEvent.click(button('Kiểm tra cập nhật'));
    const shown = `❌ ${readFailure(technical).sentence}${technical}`;
    // The update's own status: the profiles' card has one of its own.
    const status = () =>
      within(
        screen.getByRole('heading', { name: '🔄 Kiểm tra cập nhật nội dung' }).closest('section')!,
      ).getByRole('status');
    await waitFor(() => expect(status().textContent).toBe(shown));
    expect(status().style.color).toBe('var(--color-coral-deep)');
    await userEvent.click(button(again));
    expect(fakeHost.calls('check_and_update_common_pack')).toHaveLength(2);
  });

  test('without a content server: the note, no button, nothing asked', () => {
    showDashboard('');
    expect(screen.getByText(NO_SERVER_NOTE)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Kiểm tra cập nhật' })).toBeNull();
    expect(fakeHost.calls('check_and_update_common_pack')).toHaveLength(0);
  });

  test('busy: one run at a time, "⏳ Đang kiểm tra..."', async () => {
    let finish!: (answer: string) => void;
    fakeHost.handle('check_and_update_common_pack', () => new Promise((r) => (finish = r)));
    showDashboard();
    act(() => {
      button('Kiểm tra cập nhật').click();
      button(/Kiểm tra cập nhật|Đang kiểm tra/).click();
    });
    expect(fakeHost.calls('check_and_update_common_pack')).toHaveLength(1);
    expect(button('Đang kiểm tra...')).toHaveProperty('disabled', true);
    expect(screen.getByText('⏳ Đang kiểm tra...')).toBeTruthy();
    await act(async () => finish('already_latest'));
    expect(screen.getByText(`✅ ${LATEST_MESSAGE}`)).toBeTruthy();
  });
});

describe('presses, guarded as in the app', () => {
  onFakeClock();
  withGestureGuard();

  test('the rest of a double-click on a quick check runs no second: the words left are what the update did', async () => {
    // The server had one update, and has nothing newer once it is taken.
    const answers = ['updated', 'already_latest'];
    fakeHost.handle('check_and_update_common_pack', () => answers.shift());
    showDashboard();
    const user = pressingUser();
    const at = (target: Element) =>
      user.pointer({ keys: '[MouseLeft]', target, coords: { clientX: 80, clientY: 400 } });
    await at(button('Kiểm tra cập nhật'));
    await screen.findByText(`✅ ${UPDATED_MESSAGE}`);
    await at(button('Kiểm tra cập nhật'));
    await act(async () => undefined);
    expect(fakeHost.calls('check_and_update_common_pack')).toHaveLength(1);
    expect(screen.getByText(`✅ ${UPDATED_MESSAGE}`)).toBeTruthy();
  });

  test.each([
    [
      '"+ Thêm bé" adds one child',
      () => button(/^\+ Thêm bé/),
      () => expect(names()).toEqual(['Bé a', 'Bé 2']),
    ],
    [
      'the support link opens the browser once',
      () => screen.getByRole('link', { name: 'Gửi yêu cầu hỗ trợ' }),
      () => expect(fakeHost.calls('plugin:opener|open_url')).toHaveLength(1),
    ],
  ])('Return held on %s', async (_, control, pressedOnce) => {
    useExperienceStore.setState({ aboutSupportUrl: 'https://quillamo.vn/ho-tro' });
    fakeHost.handle('plugin:opener|open_url', () => null);
    showDashboard();
    control().focus();
    await pressingUser().keyboard('{Enter>30}');
    pressedOnce();
  });
});

describe('about', () => {
  const about = () => screen.getByRole('heading', { name: 'ℹ️ Về ứng dụng' }).parentElement!;

  test('with every link blank: the intro and the developer line only', () => {
    useExperienceStore.setState({ aboutFacebookUrl: ' ', aboutDeveloperName: 'Nhóm Q' });
    showDashboard();
    const lines = [...about().querySelectorAll('p')].map((p) => p.textContent);
    expect(lines).toEqual([expect.stringContaining('Quillamo Tiểu Học'), 'Nhà phát triển: Nhóm Q']);
    expect(within(about()).getByText('Quillamo Tiểu Học').tagName).toBe('STRONG');
  });

  test('links open through the opener, never in the page', async () => {
    useExperienceStore.setState({
      aboutWebsiteUrl: 'https://www.quillamo.vn/',
      aboutSupportEmail: 'hotro@quillamo.vn',
      aboutSupportUrl: 'https://quillamo.vn/ho-tro',
    });
    fakeHost.handle('plugin:opener|open_url', () => null);
    showDashboard();
    const lines = [...about().querySelectorAll('p')].slice(1).map((p) => p.textContent);
    expect(lines).toEqual([
      'Fanpage: facebook.com/quillamo.vn',
      'Nhà phát triển: Merrowlane',
      'Website: quillamo.vn',
      'Email hỗ trợ: hotro@quillamo.vn',
      'Cần hỗ trợ hoặc muốn góp ý để app tốt hơn, mời bạn gửi vào đây: Gửi yêu cầu hỗ trợ',
    ]);
    const link = screen.getByRole('link', { name: 'Gửi yêu cầu hỗ trợ' });
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => void link.dispatchEvent(event));
    expect(event.defaultPrevented).toBe(true);
    expect(fakeHost.calls('plugin:opener|open_url')[0]!.args).toEqual({
      url: 'https://quillamo.vn/ho-tro',
    });
  });
});
