import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../../bridge/fake';
import { lessonsByGrade, type Grade } from '../../content/curriculum';
import { heldLessonsOf } from '../../content/lessonAvailability';
import { useProfileStore } from '../../stores/profileStore';
import { DEFAULT_PROGRESS } from '../../stores/records/progressRules';
import { useProgressStore, type LessonProgress } from '../../stores/progressStore';
import { useExperienceStore } from '../../stores/experienceStore';
import { useStorageStatusStore } from '../../stores/keeping/storageStatusStore';
import { STORAGE_NOTICE_LABEL } from '../../ui/StorageNotices';
import { HomeScreen } from './HomeScreen';

vi.mock('../../bridge');

const TODAY = '2026-03-10';
const done = (bestScore: number, stars = 3): LessonProgress => ({
  completed: true,
  bestScore,
  stars,
});
const profile = (id: string) => ({ id, name: `Bé ${id}`, avatar: null, createdAt: '2026-01-01' });

/** Home, once the map knows which lessons the packs hold. */
async function renderHome() {
  const callbacks = {
    onPlay: vi.fn(),
    onOpenShop: vi.fn(),
    onOpenAchievements: vi.fn(),
    onOpenParent: vi.fn(),
    onOpenMeo: vi.fn(),
    onOpenStory: vi.fn(),
    onOpenMinigame: vi.fn(),
    onOpenSettings: vi.fn(),
    onSwitchProfile: vi.fn(),
  };
  render(<HomeScreen {...callbacks} />);
  await act(() => heldLessonsOf(useProgressStore.getState().defaultGrade as Grade));
  return callbacks;
}

const lessonButton = (id: string) =>
  screen.getByRole('button', { name: new RegExp(`^${id.replace('.', '\\.')} `) });
const click = (name: string) => userEvent.click(screen.getByRole('button', { name }));

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 10, 12));
  fakeHost.reset();
  // Packs holding every lesson, and nothing else.
  fakeHost.handle('content_asset_exists', ({ logicalPath }) =>
    String(logicalPath).startsWith('lessons/'),
  );
  useStorageStatusStore.setState({ saving: 'ok' });
  useProfileStore.setState({ profiles: [profile('a')], activeProfileId: 'a' });
  useProgressStore.setState({
    ...DEFAULT_PROGRESS,
    releaseInitialized: true,
    certificateSyncInitialized: true,
  });
});

afterEach(() => vi.useRealTimers());

describe('first lesson tutorial', () => {
  test('a new profile sees it once; its button opens the remembered lesson', async () => {
    const { onPlay } = await renderHome();
    await userEvent.click(lessonButton('1.1'));
    expect(onPlay).not.toHaveBeenCalled();
    const dialog = screen.getByRole('dialog', { name: 'Chào mừng con!' });
    expect(within(dialog).getByText(useExperienceStore.getState().tutorialScript)).toBeTruthy();
    await click('Bắt đầu học nhé!');
    expect(onPlay).toHaveBeenCalledWith('1.1');
    expect(useProgressStore.getState().tutorialShown).toBe(true);
  });

  test('a profile with any lesson record goes straight to the lesson', async () => {
    useProgressStore.setState({ lessons: { '1.1': done(1) } });
    const { onPlay } = await renderHome();
    await userEvent.click(lessonButton('1.2'));
    expect(onPlay).toHaveBeenCalledWith('1.2');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

test('profile button: inert with one profile, opens the picker with two', async () => {
  const { onSwitchProfile } = await renderHome();
  expect(screen.getByRole('button', { name: 'Bé a' })).toHaveProperty('disabled', true);
  act(() => useProfileStore.setState({ profiles: [profile('a'), profile('b')] }));
  await click('Bé a 🔄');
  expect(onSwitchProfile).toHaveBeenCalled();
});

test('map: locked, open and completed lessons; score 0 still opens the next', async () => {
  useProgressStore.setState({ lessons: { '1.1': done(0, 0) }, tutorialShown: true });
  await renderHome();
  expect(lessonButton('1.1').dataset.completed).toBe('true');
  expect(lessonButton('1.2')).toHaveProperty('disabled', false);
  expect(lessonButton('1.3')).toHaveProperty('disabled', true);
  expect(lessonButton('1.3').textContent).toBe('🔒');
  expect(screen.queryByLabelText(/sao$/)).toBeNull();
  expect(screen.getByText('Chủ đề 1 · Số & phép tính')).toBeTruthy();
});

describe('lessons no loaded pack holds', () => {
  /** Packs holding the grade-1 lessons up to "2.3", as the sample does. */
  const SAMPLE = lessonsByGrade[1].slice(0, 11).map((l) => `lessons/${l.id}.json`);
  const available = (id: string) => lessonButton(id).dataset.available;

  test('are dimmed; a tap says so and opens nothing, not even the tutorial', async () => {
    fakeHost.handle('content_asset_exists', ({ logicalPath }) =>
      SAMPLE.includes(String(logicalPath)),
    );
    const { onPlay } = await renderHome();
    expect([available('2.3'), available('3.1'), lessonButton('3.1').textContent]).toEqual([
      'true',
      'false',
      '⏳',
    ]);
    await userEvent.click(lessonButton('3.1'));
    expect(screen.getByRole('status').textContent).toBe('Bài này chưa có trong gói nội dung.');
    expect(onPlay).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).toBeNull();
    await userEvent.click(lessonButton('1.1'));
    expect(screen.getByRole('dialog', { name: 'Chào mừng con!' })).toBeTruthy();
  });

  test('with every lesson held nothing is dimmed; each grade is asked once', async () => {
    await renderHome();
    expect(lessonsByGrade[1].map((l) => available(l.id))).toEqual(
      lessonsByGrade[1].map(() => 'true'),
    );
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 2' }));
    await click('Để sau');
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 1' }));
    expect(fakeHost.calls('content_asset_exists')).toHaveLength(44 + 75);
  });

  test('when the host cannot tell, every lesson is drawn and opened as before', async () => {
    useProgressStore.setState({ tutorialShown: true });
    fakeHost.handle('content_asset_exists', () => {
      throw 'Command content_asset_exists not found';
    });
    const { onPlay } = await renderHome();
    expect(available('3.1')).toBe('true');
    await userEvent.click(lessonButton('1.1'));
    expect(onPlay).toHaveBeenCalledWith('1.1');
  });
});

describe('grade tabs and the default-grade prompt', () => {
  test('"Để sau" keeps the grade for this visit; a new visit opens the default', async () => {
    await renderHome();
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 3' }));
    expect(screen.getByRole('dialog', { name: 'Đặt Lớp 3 làm mặc định?' })).toBeTruthy();
    await click('Để sau');
    expect(screen.getByRole('tab', { name: 'Lớp 3', selected: true })).toBeTruthy();
    expect(useProgressStore.getState().defaultGrade).toBe(1);
  });

  test('"Có, đặt mặc định" stores the grade; the default tab asks nothing', async () => {
    await renderHome();
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 3' }));
    await click('Có, đặt mặc định');
    expect(useProgressStore.getState().defaultGrade).toBe(3);
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 3' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test('while saves fail, nothing promises the grade for next time', async () => {
    useStorageStatusStore.setState({ saving: 'disk_full' });
    await renderHome();
    await userEvent.click(screen.getByRole('tab', { name: 'Lớp 3' }));
    expect(screen.getByRole('tab', { name: 'Lớp 3', selected: true })).toBeTruthy();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('daily quest card', () => {
  test.each([
    ['before any lesson', {}, '(thưởng 🪙 20)', false],
    ['after a lesson', { lastPlayedDate: TODAY }, '— Hoàn thành!', true],
    [
      'after claiming',
      { lastPlayedDate: TODAY, lastQuestClaimedDate: TODAY },
      '— Đã nhận thưởng! ✓',
      false,
    ],
  ])('%s', async (_, patch, suffix, claimable) => {
    useProgressStore.setState(patch);
    await renderHome();
    const card = screen.getByTestId('daily-quest');
    expect(card.textContent).toContain(`Nhiệm vụ hôm nay: Học 1 bài ${suffix}`);
    expect(within(card).queryByRole('button', { name: 'Nhận 🪙 20' }) !== null).toBe(claimable);
  });

  test('claiming adds 20 coins and shows the claimed text', async () => {
    useProgressStore.setState({ lastPlayedDate: TODAY });
    await renderHome();
    await click('Nhận 🪙 20');
    expect(useProgressStore.getState().coins).toBe(20);
    expect(screen.getByTestId('daily-quest').textContent).toContain('— Đã nhận thưởng! ✓');
  });
});

describe('smart review', () => {
  test('the weakest earlier lesson wins a tie; the sentence rounds the score', async () => {
    useProgressStore.setState({
      lessons: { '1.3': done(0.5, 1), '1.2': done(0.5, 1), '1.1': done(1) },
    });
    const { onPlay } = await renderHome();
    expect(screen.getByTestId('smart-review').textContent).toContain(
      'Ôn tập thông minh: Bài "Các số 4, 5, 6" con đang đúng 50% — ôn lại cho vững nhé!',
    );
    await click('Ôn lại ngay');
    expect(onPlay).toHaveBeenCalledWith('1.2');
  });

  test.each([
    [{ '1.1': done(0.7, 2) }, null],
    [{ '1.1': done(0.666, 1) }, '67%'],
    [{ 'x-unknown': done(0.1, 1) }, null],
  ])('%j offers %s', async (lessons, shown) => {
    useProgressStore.setState({ lessons });
    await renderHome();
    const card = screen.queryByTestId('smart-review');
    if (shown === null) expect(card).toBeNull();
    else expect(card!.textContent).toContain(shown);
  });
});

describe('certificates', () => {
  const allOf = (grade: 1 | 2) =>
    Object.fromEntries(lessonsByGrade[grade].map((l) => [l.id, done(1)]));

  test('grades complete before the first run are taken as shown', async () => {
    useProgressStore.setState({ certificateSyncInitialized: false, lessons: allOf(1) });
    await renderHome();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useProgressStore.getState()).toMatchObject({
      certificateSyncInitialized: true,
      certificateShownGrades: [1],
    });
  });

  test('completing a grade later opens its certificate once', async () => {
    useProgressStore.setState({ certificateShownGrades: [1], lessons: allOf(1) });
    await renderHome();
    act(() => useProgressStore.setState({ lessons: { ...allOf(1), ...allOf(2) } }));
    expect(screen.getByRole('dialog', { name: 'Chứng nhận Lớp 2' })).toBeTruthy();
    expect(useProgressStore.getState().certificateShownGrades).toEqual([1, 2]);
    await click('Đóng');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test('a storage notice over home keeps the certificate waiting, and the focus with the notice', async () => {
    useStorageStatusStore.setState({
      notice: { id: 'n-1', cause: 'missing', restored_from_ms: null, kept_aside_in: null },
      seenNoticeIds: [],
    });
    useProgressStore.setState({ certificateShownGrades: [1], lessons: allOf(1) });
    await renderHome();
    act(() => useProgressStore.setState({ lessons: { ...allOf(1), ...allOf(2) } }));
    const notice = screen.getByRole('dialog', { name: STORAGE_NOTICE_LABEL });
    expect(screen.queryByRole('dialog', { name: 'Chứng nhận Lớp 2' })).toBeNull();
    expect(notice.contains(document.activeElement)).toBe(true);
    await click('Đã hiểu');
    expect(screen.getByRole('dialog', { name: 'Chứng nhận Lớp 2' })).toBeTruthy();
  });

  test('two grades due at once: the first stays open; the next waits for a later run', async () => {
    useProgressStore.setState({ lessons: { ...allOf(1), ...allOf(2) } });
    await renderHome();
    expect(screen.getByRole('dialog', { name: 'Chứng nhận Lớp 1' })).toBeTruthy();
    expect(useProgressStore.getState().certificateShownGrades).toEqual([1]);
    await click('Đóng');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

test('the map scrolls the first lesson without a completed record to the middle', async () => {
  vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
  // Every box 80 px high at the top, lesson 1.3's far below.
  const boxes = vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (
    this: Element,
  ) {
    const top = this instanceof HTMLElement && this.dataset.lessonId === '1.3' ? 1000 : 0;
    return new DOMRect(0, top, 100, 80);
  });
  const scrollTo = vi.fn();
  HTMLElement.prototype.scrollTo = scrollTo;
  useProgressStore.setState({ lessons: { '1.1': done(1), '1.2': done(1) }, tutorialShown: true });
  await renderHome();
  act(() => vi.runAllTimers());
  expect(scrollTo.mock.calls).toEqual([[{ top: 1040, behavior: 'smooth' }]]);
  boxes.mockRestore();
});

test('side navigation fires its callbacks; "Học" is the current place', async () => {
  const callbacks = await renderHome();
  expect(screen.getByRole('button', { name: 'Học' }).getAttribute('aria-current')).toBe('page');
  await click('Cài đặt');
  await click('Cửa hàng');
  expect(callbacks.onOpenSettings).toHaveBeenCalled();
  expect(callbacks.onOpenShop).toHaveBeenCalled();
});
