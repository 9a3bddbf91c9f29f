import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { localDateString } from '../../lib/clock';
import { DEFAULT_PROGRESS } from '../../stores/records/progressRules';
import { useProgressStore } from '../../stores/progressStore';
import {
  lendFakeClockToTestingLibrary,
  pressingUser,
  type PressingUser,
} from '../../testing/presses';
import { lineStanding } from '../../testing/reservedLines';
import { installGestureGuard } from '../../ui/presses/gestureGuard';
import { WRONG_LINE } from './GameParts';
import { CAP_LINE, type GameProps } from './minigames';
import { MathMaze } from './MathMaze';
import { MentalMathRace } from './MentalMathRace';
import { TreasureHunt } from './TreasureHunt';

// With every draw 0.2: each "de" question is "4 + 3 = ?", and each "de"
// riddle is "Số có 2 chữ số. Lớn hơn 24. Chữ số hàng chục là 2." (secret 28).
const steady = () => 0.2;

beforeEach(() => {
  // The page's own timers only: React's scheduler keeps to setImmediate.
  vi.useFakeTimers({
    toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'],
  });
  vi.setSystemTime(new Date(2026, 2, 10, 12));
  useProgressStore.setState({ ...DEFAULT_PROGRESS, releaseInitialized: true });
});
afterEach(() => vi.useRealTimers());

const today = () => localDateString(Date.now());
const earnedToday = (coins: number) =>
  useProgressStore.setState({ minigameCoinsDate: today(), minigameCoinsToday: coins });
const press = (name: string) => act(() => fireEvent.click(screen.getByRole('button', { name })));
const pass = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const capShown = () => screen.queryByText(CAP_LINE) !== null;
const wrongLine = () => lineStanding(WRONG_LINE);
/** Timers still pending once jsdom's storage events (due within 1 ms) have run. */
const pendingTimers = () => {
  pass(1);
  return vi.getTimerCount();
};

function play(Game: (props: GameProps) => React.ReactNode) {
  const onExit = vi.fn();
  const view = render(<Game difficulty="de" onExit={onExit} random={steady} />);
  return { onExit, ...view };
}

describe('race', () => {
  test.each([
    // correct answers, stored best, coins earned today → coins, record line, cap line
    [3, 2, 0, '+3 🪙', '🎉 Kỷ lục mới!', false, 3],
    [3, 3, 0, '+3 🪙', '🏆 Kỷ lục: 3 câu', false, 3],
    [3, 0, 28, '+2 🪙', '🎉 Kỷ lục mới!', true, 3],
    [0, 0, 30, '+0 🪙', '🏆 Kỷ lục: 0 câu', false, 0],
  ])(
    '%i right with best %i and %i coins today: %s, %s, cap line %s',
    async (right, best, earned, coins, record, cap, storedBest) => {
      useProgressStore.setState({ duaTinhNhamBestScore: { de: best, vua: 9, kho: 9 } });
      earnedToday(earned);
      const { onExit } = play(MentalMathRace);
      expect(screen.getByText('4 + 3 = ?')).toBeTruthy();
      for (let i = 0; i < right; i++) press('7');
      press('6'); // wrong: no penalty, the next question comes
      expect(screen.getByText(`✅ ${right}`)).toBeTruthy();
      pass(59_000);
      expect(screen.getByText('⏱ 1s')).toBeTruthy();
      pass(1000);
      expect(screen.getByText('Hết giờ! 🎉')).toBeTruthy();
      expect(screen.getByText(`Con trả lời đúng ${right} câu!`)).toBeTruthy();
      expect(screen.getByText(coins)).toBeTruthy();
      expect(screen.getByText(record)).toBeTruthy();
      expect(capShown()).toBe(cap);
      expect(useProgressStore.getState().duaTinhNhamBestScore.de).toBe(storedBest);
      expect(pendingTimers()).toBe(0);
      press('Xong rồi!');
      expect(onExit).toHaveBeenCalled();
    },
  );

  test('"← Thoát" stops the countdown and grants nothing', () => {
    const { onExit, unmount } = play(MentalMathRace);
    press('7');
    press('← Thoát');
    expect(onExit).toHaveBeenCalled();
    unmount();
    expect(pendingTimers()).toBe(0);
    expect(useProgressStore.getState()).toMatchObject({
      coins: 0,
      duaTinhNhamBestScore: { de: 0, vua: 0, kho: 0 },
    });
  });
});

describe('the rest of a double-click', () => {
  let uninstall: () => void;
  beforeEach(() => {
    lendFakeClockToTestingLibrary();
    uninstall = installGestureGuard(window);
  });
  afterEach(() => {
    uninstall();
    vi.unstubAllGlobals();
  });
  /** A press at the one spot where each of the double-click's presses lands. */
  const at = (user: PressingUser, name: string) =>
    user.pointer({
      keys: '[MouseLeft]',
      target: screen.getByRole('button', { name }),
      coords: { clientX: 200, clientY: 300 },
    });

  // With every draw 0.2 each next question shows 7 where the last one did.
  test.each([
    ['race', MentalMathRace, () => screen.getAllByText('✅ 1').length],
    [
      'maze',
      MathMaze,
      () =>
        within(screen.getByRole('list', { name: 'Cánh cửa' }))
          .getAllByRole('listitem')
          .filter((door) => door.textContent === '✓').length,
    ],
  ] as const)(
    'on an answer of the %s answers nothing of the next question, though the same number stands there',
    async (_, Game, rightAnswers) => {
      play(Game);
      const user = pressingUser();
      await at(user, '7');
      await at(user, '7');
      expect(rightAnswers()).toBe(1);
    },
  );

  test("on the maze's last answer leaves its end shown", async () => {
    const { onExit } = play(MathMaze);
    for (let door = 0; door < 5; door++) press('7');
    const user = pressingUser();
    await at(user, '7');
    await at(user, 'Xong rồi!');
    expect(screen.getByText('Tới đích rồi! 🏁')).toBeTruthy();
    expect(onExit).not.toHaveBeenCalled();
  });
});

describe('maze', () => {
  test.each([
    [0, '+10 🪙', false, 10],
    [25, '+5 🪙', true, 5],
    [30, '+0 🪙', true, 0],
  ])('with %i coins earned today the goal grants %s (cap line %s)', (earned, coins, cap, added) => {
    earnedToday(earned);
    play(MathMaze);
    expect(wrongLine()).toBe('kept');
    press('2');
    expect(wrongLine()).toBe('shown');
    pass(500);
    expect(wrongLine()).toBe('kept');
    for (let door = 0; door < 5; door++) press('7');
    const markers = within(screen.getByRole('list', { name: 'Cánh cửa' })).getAllByRole('listitem');
    expect(markers.map((m) => m.textContent)).toEqual(['✓', '✓', '✓', '✓', '✓', '🚪']);
    press('7');
    expect(screen.getByText('Tới đích rồi! 🏁')).toBeTruthy();
    expect(screen.getByText(coins)).toBeTruthy();
    expect(capShown()).toBe(cap);
    expect(useProgressStore.getState().coins).toBe(added);
  });
});

describe('treasure hunt', () => {
  const openChest = (i: number, digits = '28') => {
    press(`Rương ${i + 1}`);
    for (const d of digits) press(d);
  };

  test('all five opened before the clock: it ends at once with 20 coins, once', () => {
    play(TreasureHunt);
    press('Rương 1');
    expect(wrongLine()).toBe('kept');
    for (const d of '13') press(d);
    expect(wrongLine()).toBe('shown');
    expect(screen.getByTestId('digit-slots').textContent).toBe('__');
    for (const d of '28') press(d);
    expect(screen.getByRole('button', { name: 'Rương 1 đã mở' })).toHaveProperty('disabled', true);
    for (let i = 1; i < 5; i++) openChest(i);
    expect(screen.getByText('Xong rồi! 💎')).toBeTruthy();
    expect(screen.getByText('Con mở được 5/5 rương!')).toBeTruthy();
    expect(screen.getByText('+20 🪙')).toBeTruthy();
    expect(capShown()).toBe(false);
    pass(90_000);
    expect(useProgressStore.getState().coins).toBe(20);
  });

  test('the clock runs out: what was opened counts; none opened shows no cap line', () => {
    earnedToday(28);
    play(TreasureHunt);
    openChest(0);
    openChest(1);
    press('Rương 3');
    pass(90_000);
    expect(screen.getByText('Con mở được 2/5 rương!')).toBeTruthy();
    expect(screen.getByText('+2 🪙')).toBeTruthy();
    expect(capShown()).toBe(true);
  });

  test('none opened: "0/5", "+0 🪙", no cap line', () => {
    play(TreasureHunt);
    pass(90_000);
    expect(screen.getByText('Con mở được 0/5 rương!')).toBeTruthy();
    expect(screen.getByText('+0 🪙')).toBeTruthy();
    expect(capShown()).toBe(false);
  });

  test('the pad: back to the map and a fresh pad, "⌫" and "Xoá hết"', () => {
    play(TreasureHunt);
    press('Rương 2');
    expect(screen.getByText('Số có 2 chữ số. Lớn hơn 24. Chữ số hàng chục là 2.')).toBeTruthy();
    press('2');
    press('← Quay lại bản đồ');
    press('Rương 2');
    expect(screen.getByTestId('digit-slots').textContent).toBe('__');
    press('9');
    press('⌫');
    press('3');
    press('Xoá hết');
    expect(screen.getByTestId('digit-slots').textContent).toBe('__');
    press('2');
    expect(screen.getByTestId('digit-slots').textContent).toBe('2_');
  });
});
