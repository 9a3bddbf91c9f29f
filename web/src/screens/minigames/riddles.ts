// The treasure chests' riddles: clues about a secret number, each with its
// own draws and its own test; the riddle keeps a few of them in random order.
import { randomInt, shuffle, systemRandom, type Random } from '../../lib/random';

export interface RiddleClue {
  text: string;
  test: (candidate: number) => boolean;
}

export interface TreasureRiddle {
  clueText: string;
  digitCount: number;
  check: (n: number) => boolean;
}

const digitsOf = (n: number) => [...String(n)].map(Number);
const digitSum = (n: number) => digitsOf(n).reduce((sum, d) => sum + d, 0);

const PLACE_NAMES: Record<number, readonly string[]> = {
  2: ['hàng chục', 'hàng đơn vị'],
  3: ['hàng trăm', 'hàng chục', 'hàng đơn vị'],
};

export const parityClue = (s: number): RiddleClue => ({
  text: s % 2 === 0 ? 'Số chẵn' : 'Số lẻ',
  test: (c) => c % 2 === s % 2,
});

export function divisibilityClue(s: number, random: Random): RiddleClue | null {
  const divisors = [2, 5, 10].filter((d) => s % d === 0);
  if (divisors.length === 0) return null;
  const d = divisors[randomInt(0, divisors.length - 1, random)]!;
  return { text: `Chia hết cho ${d}`, test: (c) => c % d === 0 };
}

export const digitSumClue = (s: number): RiddleClue => ({
  text: `Tổng các chữ số bằng ${digitSum(s)}`,
  test: (c) => digitSum(c) === digitSum(s),
});

export function comparisonClue(s: number, spread: number, random: Random): RiddleClue {
  if (random() < 0.5) {
    const bound = s - randomInt(1, spread, random);
    return { text: `Lớn hơn ${bound}`, test: (c) => c > bound };
  }
  const bound = s + randomInt(1, spread, random);
  return { text: `Nhỏ hơn ${bound}`, test: (c) => c < bound };
}

export function placeValueClue(s: number, digitCount: 2 | 3, random: Random): RiddleClue {
  const q = randomInt(0, digitCount - 1, random);
  const digit = digitsOf(s)[q]!;
  return {
    text: `Chữ số ${PLACE_NAMES[digitCount]![q]} là ${digit}`,
    test: (c) => digitsOf(c)[q] === digit,
  };
}

export function sameEndsClue(s: number): RiddleClue | null {
  const [first, , third] = digitsOf(s);
  if (first !== third) return null;
  return {
    text: 'Chữ số đầu và chữ số cuối giống nhau',
    test: (c) => {
      const [a, , b] = digitsOf(c);
      return a === b;
    },
  };
}

/** "Số có {n} chữ số. {clues}."; a number passes when it has n digits and every clue holds. */
export function makeRiddle(digitCount: number, clues: readonly RiddleClue[]): TreasureRiddle {
  return {
    clueText: `Số có ${digitCount} chữ số. ${clues.map((c) => c.text).join('. ')}.`,
    digitCount,
    check: (n) =>
      Number.isSafeInteger(n) &&
      n >= 0 &&
      String(n).length === digitCount &&
      clues.every((clue) => clue.test(n)),
  };
}

export function treasureRiddle(difficulty: string, random: Random = systemRandom): TreasureRiddle {
  if (difficulty === 'de') {
    const s = randomInt(10, 99, random);
    const clues = [parityClue(s), comparisonClue(s, 15, random), placeValueClue(s, 2, random)];
    return makeRiddle(2, shuffle(clues, random).slice(0, 2));
  }
  const s = randomInt(100, 999, random);
  const clues = [
    divisibilityClue(s, random) ?? parityClue(s),
    comparisonClue(s, 50, random),
    digitSumClue(s),
    placeValueClue(s, 3, random),
    ...(difficulty === 'vua' ? [] : [sameEndsClue(s)]),
  ].filter((clue): clue is RiddleClue => clue !== null);
  return makeRiddle(3, shuffle(clues, random).slice(0, difficulty === 'vua' ? 2 : 3));
}
