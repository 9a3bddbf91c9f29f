// @vitest-environment node
import { randomInt, type Random } from '../../lib/random';
import { makeQuestion, nearDistractors } from './distractors';
import type { MinigameQuestion } from './minigames';
import { arithmeticQuestion, extremeQuestion, mazeQuestion, sequenceQuestion } from './questions';
import { comparisonClue, makeRiddle, parityClue, treasureRiddle } from './riddles';

/** The given draws in order, then the `rest` draws in turn, again and again. */
const scripted = (draws: number[], ...rest: number[]): Random => {
  const queue = [...draws];
  const after = rest.length > 0 ? rest : [0];
  let i = 0;
  return () => queue.shift() ?? after[i++ % after.length]!;
};
/** The draw that makes randomInt(a, b) give v. */
const pick = (v: number, a: number, b: number) => (v - a + 0.5) / (b - a + 1);

const wellFormed = (q: MinigameQuestion) => {
  expect(new Set(q.choices).size).toBe(4);
  expect(q.choices).toContain(q.answer);
  for (const c of q.choices) expect(Number.isInteger(c) && c >= 0).toBe(true);
};

describe('arithmeticQuestion: one draw picks the branch, in order', () => {
  test.each([
    ['de', [0.2, pick(7, 0, 20), pick(5, 0, 13)], '7 + 5 = ?', 12],
    ['de', [0.5, pick(15, 0, 20), pick(4, 0, 15)], '15 - 4 = ?', 11],
    ['vua', [0.1, pick(60, 0, 100), pick(30, 0, 40)], '60 + 30 = ?', 90],
    ['vua', [0.4, pick(80, 0, 100), pick(25, 0, 80)], '80 - 25 = ?', 55],
    ['vua', [0.8, pick(4, 2, 5), pick(7, 1, 10)], '4 × 7 = ?', 28],
    ['kho', [0.1, pick(6, 2, 9), pick(8, 2, 9)], '6 × 8 = ?', 48],
    ['kho', [0.3, pick(7, 2, 9), pick(3, 2, 9)], '21 ÷ 7 = ?', 3],
    ['kho', [0.6, pick(500, 0, 1000), pick(400, 0, 500)], '500 + 400 = ?', 900],
    ['kho', [0.8, pick(900, 0, 1000), pick(250, 0, 900)], '900 - 250 = ?', 650],
    ['other', [0.3, pick(7, 2, 9), pick(3, 2, 9)], '21 ÷ 7 = ?', 3],
  ])('%s %j → %s', (difficulty, draws, text, answer) => {
    const q = arithmeticQuestion(difficulty, scripted(draws, 0.6));
    expect([q.text, q.answer]).toEqual([text, answer]);
    wellFormed(q);
  });
});

describe('sequenceQuestion', () => {
  test.each([
    ['de', [0.5, 0.7, pick(10, 8, 20), pick(2, 1, 3)], '10, 8, ?, 4, 2', 6],
    ['vua', [0.1, pick(3, 1, 6), pick(1, 1, 3)], '3, ?, 12, 24, 48', 6],
    ['vua', [0.5, 0.2, pick(7, 3, 10), 0.3, pick(5, 0, 72), pick(3, 1, 3)], '5, 12, 19, ?, 33', 26],
    ['vua', [0.5, 0.7, pick(2, 1, 2), 0.3, pick(0, 0, 92), pick(1, 1, 3)], '0, ?, 4, 6, 8', 2],
    ['kho', [0.2, pick(1, 0, 3), pick(100, 0, 995), pick(1, 1, 3)], '100, ?, 102, 105, 104', 103],
    ['kho', [0.5, pick(10, 1, 62), pick(3, 1, 3)], '10, 20, 40, ?, 160', 80],
    ['kho', [0.8, pick(5, 1, 62), pick(2, 1, 3)], '80, 40, ?, 10, 5', 20],
  ])('%s %j → %s', (difficulty, draws, text, answer) => {
    const q = sequenceQuestion(difficulty, scripted(draws, 0.3));
    expect([q.text, q.answer]).toEqual([text, answer]);
    wellFormed(q);
  });

  test.each([
    ['de', 20],
    ['vua', 100],
    ['kho', 1000],
  ])('%s: every term within 0 to %i, never the first or last hidden', (difficulty, limit) => {
    for (let i = 0; i < 500; i++) {
      const q = sequenceQuestion(difficulty);
      const terms = q.text.split(', ');
      expect(terms.indexOf('?')).toBeGreaterThanOrEqual(1);
      expect(terms.indexOf('?')).toBeLessThanOrEqual(3);
      const values = terms.map((t) => (t === '?' ? q.answer : Number(t)));
      for (const v of values) expect(v >= 0 && v <= limit).toBe(true);
      wellFormed(q);
    }
  });
});

test('extremeQuestion: four distinct numbers, the largest or the smallest asked', () => {
  const four = [3, 3, 17, 0, 9].map((v) => pick(v, 0, 20));
  const largest = extremeQuestion('de', scripted([...four, 0.2]));
  expect([largest.text, largest.answer]).toEqual(['Số nào LỚN NHẤT?', 17]);
  expect([...largest.choices].sort((a, b) => a - b)).toEqual([0, 3, 9, 17]);
  const smallest = extremeQuestion('de', scripted([...four, 0.5]));
  expect([smallest.text, smallest.answer]).toEqual(['Số nào NHỎ NHẤT?', 0]);
  for (let i = 0; i < 200; i++) {
    const q = extremeQuestion('kho');
    wellFormed(q);
    for (const c of q.choices) expect(c).toBeLessThanOrEqual(1000);
  }
});

test.each([
  [0.2, / = \?$/],
  [0.5, /\?,|, \?/],
  [0.9, /^Số nào/],
])('mazeQuestion with u = %d', (u, shape) => {
  expect(mazeQuestion('vua', scripted([u], 0.1, 0.3, 0.5, 0.7)).text).toMatch(shape);
});

describe('nearDistractors', () => {
  test('for 0 every draw below 0 is refused: 1, 2 and 3 in some order', () => {
    for (let i = 0; i < 100; i++) {
      expect([...nearDistractors(0, 3)].sort()).toEqual([1, 2, 3]);
    }
  });

  test('after 50 draws without enough, fills from 1 up, skipping the answer and those held', () => {
    // Every draw: d = 1 below the answer, so the draws only ever find 1.
    expect(nearDistractors(2, 3, scripted([], 0))).toEqual([1, 3, 4]);
  });

  test('the spread grows with the answer, a half going up', () => {
    // 0.15 × 10 = 1.5 → 2, then max(3, 2) = 3; 0.15 × 100 = 15.
    expect(nearDistractors(10, 1, scripted([0.99, 0.99]))).toEqual([13]);
    expect(nearDistractors(100, 1, scripted([0.99, 0.99]))).toEqual([115]);
  });

  test('makeQuestion shuffles the answer in among them', () => {
    for (let i = 0; i < 100; i++) {
      const answer = randomInt(0, 1000);
      wellFormed(makeQuestion('?', answer));
    }
  });
});

describe('riddles', () => {
  const secrets = (n: number) => Array.from({ length: n }, (_, i) => i);

  test('"Số có 2 chữ số. Số chẵn. Lớn hơn 40." opens for exactly the even 42 to 98', () => {
    const riddle = makeRiddle(2, [
      parityClue(50),
      comparisonClue(50, 15, scripted([0.2, pick(10, 1, 15)])),
    ]);
    expect(riddle.clueText).toBe('Số có 2 chữ số. Số chẵn. Lớn hơn 40.');
    const even = secrets(50)
      .map((i) => 42 + 2 * i)
      .filter((n) => n <= 98);
    expect(secrets(1000).filter(riddle.check)).toEqual(even);
  });

  test('on a three-digit riddle the entry 0, 4, 5 reads as 45 and is wrong', () => {
    const riddle = makeRiddle(3, [parityClue(145)]);
    expect(riddle.check(Number('045'))).toBe(false);
    expect(riddle.check(145)).toBe(true);
  });

  test.each([
    [
      'de',
      [pick(42, 10, 99), 0.2, pick(2, 1, 15), pick(1, 0, 1), 0.99, 0.99],
      'Số có 2 chữ số. Số chẵn. Lớn hơn 40.',
    ],
    [
      'de',
      [pick(42, 10, 99), 0.7, pick(8, 1, 15), pick(1, 0, 1), 0, 0],
      'Số có 2 chữ số. Nhỏ hơn 50. Chữ số hàng đơn vị là 2.',
    ],
    // 125: only 5 divides it; 121: no divisor, so parity stands in.
    [
      'vua',
      [pick(125, 100, 999), 0, 0.2, pick(5, 1, 50), pick(0, 0, 2), 0.99, 0.99, 0.99],
      'Số có 3 chữ số. Chia hết cho 5. Lớn hơn 120.',
    ],
    [
      'vua',
      [pick(121, 100, 999), 0.2, pick(1, 1, 50), pick(0, 0, 2), 0.99, 0.99, 0.99],
      'Số có 3 chữ số. Số lẻ. Lớn hơn 120.',
    ],
    [
      'kho',
      [pick(252, 100, 999), 0, 0.7, pick(8, 1, 50), pick(1, 0, 2), 0, 0.99, 0.99, 0.99],
      'Số có 3 chữ số. Chữ số đầu và chữ số cuối giống nhau. Nhỏ hơn 260. Tổng các chữ số bằng 9.',
    ],
  ])('treasureRiddle %s %j', (difficulty, draws, clueText) => {
    const riddle = treasureRiddle(difficulty, scripted(draws));
    expect(riddle.clueText).toBe(clueText);
  });

  test.each([
    ['de', 10, 99],
    ['vua', 100, 999],
    ['kho', 100, 999],
  ])('%s: every secret opens its own chest', (difficulty, from, to) => {
    for (let i = 0; i < 300; i++) {
      let first: number | null = null;
      const recording: Random = () => {
        const u = Math.random();
        first ??= u;
        return u;
      };
      const riddle = treasureRiddle(difficulty, recording);
      expect(riddle.check(randomInt(from, to, () => first!))).toBe(true);
    }
  });
});
