import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DEFAULT_PROGRESS } from '../../stores/records/progressRules';
import { useProgressStore } from '../../stores/progressStore';
import { MinigameScreen } from './MinigameScreen';

beforeEach(() => useProgressStore.setState({ ...DEFAULT_PROGRESS, releaseInitialized: true }));

const card = (title: string) => screen.getByRole('button', { name: new RegExp(title) });
const click = (name: string) => userEvent.click(screen.getByRole('button', { name }));

test('the menu: three cards in order; the race card shows the largest best only above 0', () => {
  render(<MinigameScreen onBack={() => undefined} />);
  expect(screen.getByRole('heading', { name: '🎮 Mini-game' })).toBeTruthy();
  expect(screen.queryByText(/Kỷ lục/)).toBeNull();
  const cards = screen.getAllByRole('button', { name: /Đua|Mê cung|Săn/ });
  expect(cards.map((b) => b.textContent)).toEqual([
    '⚡Đua tính nhẩmTrả lời càng nhiều càng tốt trong 60 giây!',
    '🧩Mê cung phép tínhGiải đúng để mở từng cánh cửa tới đích.',
    '💎Săn kho báuMở hết rương báu trước khi hết giờ!',
  ]);
  act(() => useProgressStore.setState({ duaTinhNhamBestScore: { de: 4, vua: 11, kho: 7 } }));
  expect(within(card('Đua tính nhẩm')).getByText('🏆 Kỷ lục: 11 câu')).toBeTruthy();
});

test('the race and the maze open the picker; "Huỷ" closes it, a difficulty starts the game', async () => {
  render(<MinigameScreen onBack={() => undefined} />);
  await userEvent.click(card('Mê cung phép tính'));
  const picker = screen.getByRole('dialog', { name: 'Mê cung phép tính' });
  expect(
    within(picker)
      .getAllByRole('button')
      .map((b) => b.textContent),
  ).toEqual(['Dễ', 'Vừa', 'Khó', 'Huỷ']);
  await click('Huỷ');
  expect(screen.queryByRole('dialog')).toBeNull();
  await userEvent.click(card('Đua tính nhẩm'));
  await click('Khó');
  expect(screen.getByText('⏱ 60s')).toBeTruthy();
  await click('← Thoát');
  expect(screen.getByRole('heading', { name: '🎮 Mini-game' })).toBeTruthy();
});

test('the treasure card asks through Tích Tắc first: "Để sau" closes, the start opens the picker', async () => {
  render(<MinigameScreen onBack={() => undefined} />);
  await userEvent.click(card('Săn kho báu'));
  const intro = screen.getByRole('dialog', { name: 'Tích Tắc cần con giúp!' });
  expect(within(intro).getByText('🤖🐱')).toBeTruthy();
  expect(
    within(intro).getByText(
      '"Ôi không! Cánh cửa thời gian bị khoá mất rồi! Mật mã đang giấu trong các rương báu — con giúp mình mở từng rương để ghép lại mật mã bí mật nhé?"',
    ),
  ).toBeTruthy();
  await click('Để sau');
  expect(screen.queryByRole('dialog')).toBeNull();
  await userEvent.click(card('Săn kho báu'));
  await click('Bắt đầu tìm mật mã! 💎');
  expect(screen.getByRole('dialog', { name: 'Săn kho báu' })).toBeTruthy();
  await click('Dễ');
  expect(screen.getByText('⏱ 90s')).toBeTruthy();
  expect(screen.getAllByRole('button', { name: /^Rương \d$/ })).toHaveLength(5);
});
