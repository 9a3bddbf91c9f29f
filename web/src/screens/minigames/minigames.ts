// The three games, their difficulties and their fixed numbers.
import type { ThemeColor } from '../../ui/ColorButton';
import type { Random } from '../../lib/random';
import type { Difficulty } from '../../stores/progressStore';

export type MinigameKey = 'dua-tinh-nham' | 'me-cung' | 'san-kho-bau';

export interface Minigame {
  key: MinigameKey;
  title: string;
  description: string;
  icon: string;
  color: ThemeColor;
}

export const MINIGAMES: readonly Minigame[] = [
  {
    key: 'dua-tinh-nham',
    title: 'Đua tính nhẩm',
    description: 'Trả lời càng nhiều càng tốt trong 60 giây!',
    icon: '⚡',
    color: 'coral',
  },
  {
    key: 'me-cung',
    title: 'Mê cung phép tính',
    description: 'Giải đúng để mở từng cánh cửa tới đích.',
    icon: '🧩',
    color: 'sky',
  },
  {
    key: 'san-kho-bau',
    title: 'Săn kho báu',
    description: 'Mở hết rương báu trước khi hết giờ!',
    icon: '💎',
    color: 'sun',
  },
];

export const MINIGAME_DIFFICULTIES: readonly {
  value: Difficulty;
  label: string;
  color: ThemeColor;
}[] = [
  { value: 'de', label: 'Dễ', color: 'mint' },
  { value: 'vua', label: 'Vừa', color: 'sun' },
  { value: 'kho', label: 'Khó', color: 'coral' },
];

export const RACE = { seconds: 60, coinsPerCorrect: 1 } as const;
export const MAZE = { doors: 6, coins: 10 } as const;
export const HUNT = { chests: 5, seconds: 90, coinsPerChest: 4 } as const;
/** How long a wrong answer's flash lasts. */
export const FLASH_MS = 500;

export const CAP_LINE = '🔒 Đã đạt giới hạn xu mini-game hôm nay, mai chơi lại nhé!';

export interface MinigameQuestion {
  text: string;
  answer: number;
  /** Four distinct integers, the answer among them, in random order. */
  choices: number[];
}

export interface GameProps {
  difficulty: Difficulty;
  onExit: () => void;
  /** The uniform source of every question and riddle; tests script it. */
  random?: Random;
}
