import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { lessonsByGrade } from '../../content/curriculum';
import { DEFAULT_PROGRESS } from '../../stores/records/progressRules';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProgressStore } from '../../stores/progressStore';
import { serveShopCatalog } from '../../testing/shopFixture';
import { AchievementsScreen } from './AchievementsScreen';

vi.mock('../../bridge');

beforeEach(() => {
  useProgressStore.setState({ ...DEFAULT_PROGRESS, releaseInitialized: true });
  useInventoryStore.setState({ ownedItemIds: [] });
});
afterEach(() => vi.unstubAllGlobals());

const figures = () =>
  within(screen.getByTestId('summary'))
    .getAllByText(/^\d/)
    .map((f) => f.textContent);
const overviewGrades = () =>
  [...document.querySelectorAll('[data-testid^="grade-progress-"]')].map(
    (s) => s.querySelector('h3')?.textContent,
  );
const count = (grade: 1 | 2 | 3) => lessonsByGrade[grade].length;
const badgeCount = () => document.querySelectorAll('[data-badge]').length;

test('no progress: 0/1.038, 0/346, 0, 0/82; grade 1 only; every badge locked; no gallery', async () => {
  serveShopCatalog();
  render(<AchievementsScreen onBack={vi.fn()} />);
  expect(figures()).toEqual(['0/1.038', '0/346', '0', '0/82']);
  expect(overviewGrades()).toEqual([`Lớp 1 · 0/${count(1)} bài`]);
  expect(document.querySelectorAll('[data-unlocked="true"]')).toHaveLength(0);
  expect(screen.getAllByText('🔒')).toHaveLength(82);
  await screen.findByText('Huy hiệu');
  expect(screen.queryByText('Bộ sưu tập trang phục & đồ dùng')).toBeNull();
});

test('the grade filter: "Lớp 3" shows its 29 badges and its overview; the figures stay', async () => {
  serveShopCatalog();
  useProgressStore.setState({ lessons: { 'g2-1.1': { completed: true, bestScore: 1, stars: 3 } } });
  render(<AchievementsScreen onBack={vi.fn()} />);
  expect(overviewGrades()).toEqual([`Lớp 1 · 0/${count(1)} bài`, `Lớp 2 · 1/${count(2)} bài`]);
  await userEvent.click(screen.getByRole('button', { name: 'Lớp 3' }));
  expect(badgeCount()).toBe(29);
  expect(screen.getByText('Huy hiệu — Lớp 3 + mốc chung')).toBeTruthy();
  expect(overviewGrades()).toEqual([`Lớp 3 · 0/${count(3)} bài`]);
  expect(figures()).toEqual(['0/1.038', '1/346', '0', '0/82']);
  const bar = screen.getByRole('progressbar', { name: 'Chủ đề 1: Ôn tập và bổ sung' });
  expect(bar.getAttribute('aria-valuenow')).toBe('0');
});

test('figures and the curriculum\'s "1 000" in badges and the overview are drawn grouped', async () => {
  serveShopCatalog();
  useProgressStore.setState({
    totalStars: 1037,
    streakDays: 1200,
    lessons: { 'g3-1.1': { completed: true, bestScore: 1, stars: 3 } },
  });
  render(<AchievementsScreen onBack={vi.fn()} />);
  expect(figures()).toEqual(['1.037/1.038', '1/346', '1.200', '8/82']);
  await userEvent.click(screen.getByRole('button', { name: 'Lớp 3' }));
  expect(screen.getByText('Lớp 3 · Xong Chủ đề 8: Các số đến 10.000')).toBeTruthy();
  expect(screen.getByText('Lớp 3 · Xong Chủ đề 14: Nhân, chia trong phạm vi 100.000')).toBeTruthy();
  expect(screen.getByRole('progressbar', { name: 'Chủ đề 8: Các số đến 10.000' })).toBeTruthy();
});

test('a completed grade offers its certificate; the gallery lists owned items', async () => {
  serveShopCatalog();
  const grade1 = Object.fromEntries(
    lessonsByGrade[1].map((l) => [l.id, { completed: true, bestScore: 1, stars: 2 }]),
  );
  useProgressStore.setState({ lessons: grade1, totalStars: 80 });
  useInventoryStore.setState({ ownedItemIds: ['ga', 'gone'] });
  render(<AchievementsScreen onBack={vi.fn()} />);
  const offers = screen.getAllByRole('button', { name: '🖼 Xem giấy khen' });
  expect(offers).toHaveLength(1);
  expect(offers[0]!.closest('[data-badge]')?.getAttribute('data-badge')).toBe('grade-1');
  const gallery = (await screen.findByText('Bộ sưu tập trang phục & đồ dùng')).parentElement!;
  expect(
    within(gallery)
      .getAllByRole('listitem')
      .map((li) => li.textContent),
  ).toEqual(['Gà con']);

  await userEvent.click(offers[0]!);
  const certificate = screen.getByRole('dialog', { name: 'Chứng nhận Lớp 1' });
  expect(within(certificate).getByText(`⭐ ${2 * count(1)} sao đã đạt được`)).toBeTruthy();
  await userEvent.click(within(certificate).getByRole('button', { name: 'Đóng' }));
  expect(screen.queryByRole('dialog')).toBeNull();
});
