// @vitest-environment node
import {
  claimDailyQuest,
  DEFAULT_PROGRESS,
  earnMinigameCoins,
  grantWithinDailyCap,
  recordResult,
  spendCoins,
  starsForScore,
  submitDuaTinhNhamScore,
  addCoins,
  hasStarted,
  type ProgressData,
} from './progressRules';
import { DEFAULT_INVENTORY } from './inventoryRecord';

const fresh = (patch: Partial<ProgressData> = {}): ProgressData => ({
  ...DEFAULT_PROGRESS,
  ...patch,
});

test.each([
  [1, 3],
  [1.2, 3],
  [0.7, 2],
  [0.99, 2],
  [0.69, 1],
  [0.01, 1],
  [0, 0],
])('starsForScore(%s) = %s', (score, stars) => {
  expect(starsForScore(score, 3)).toBe(stars);
});

describe('recordResult', () => {
  test('score 0 on a new lesson completes it with no stars and no coins', () => {
    const s = recordResult(fresh(), '1.1', 0, '2026-03-01');
    expect(s.lessons['1.1']).toEqual({ completed: true, bestScore: 0, stars: 0 });
    expect(s.coins).toBe(0);
    expect(s.totalStars).toBe(0);
  });

  test('a lower later score keeps best score and stars but moves the streak', () => {
    const first = recordResult(fresh(), '1.1', 1, '2026-03-01');
    const second = recordResult(first, '1.1', 0.75, '2026-03-02');
    expect(second.lessons['1.1']).toEqual({ completed: true, bestScore: 1, stars: 3 });
    expect(second.coins).toBe(30);
    expect(second.streakDays).toBe(2);
    expect(second.lastPlayedDate).toBe('2026-03-02');
  });

  test('coins come only for stars not earned before', () => {
    const one = recordResult(fresh(), '1.1', 0.5, '2026-03-01');
    const three = recordResult(one, '1.1', 1, '2026-03-01');
    expect(three.totalStars - one.totalStars).toBe(2);
    expect(three.coins - one.coins).toBe(20);
  });

  test('streak over days: 1, 2, 3, same day keeps, a gap restarts, clock back restarts', () => {
    let s = fresh();
    const streaks = [
      '2026-03-01',
      '2026-03-02',
      '2026-03-03',
      '2026-03-03',
      '2026-03-05',
      '2026-03-04',
    ].map((day) => (s = recordResult(s, '1.1', 1, day)).streakDays);
    expect(streaks).toEqual([1, 2, 3, 3, 1, 1]);
  });

  test('a streak spans the end of a month and a daylight-saving change', () => {
    const s = recordResult(
      fresh({ lastPlayedDate: '2026-03-28', streakDays: 4 }),
      'x',
      1,
      '2026-03-29',
    );
    expect(s.streakDays).toBe(5);
    const t = recordResult(
      fresh({ lastPlayedDate: '2026-02-28', streakDays: 4 }),
      'x',
      1,
      '2026-03-01',
    );
    expect(t.streakDays).toBe(5);
  });

  test.each([NaN, Infinity, -Infinity])('a score of %s records nothing', (score) => {
    const s = fresh();
    expect(recordResult(s, '1.1', score, '2026-03-01')).toBe(s);
  });
});

describe('daily quest', () => {
  test('refused before a lesson today, granted once after, refused the second time', () => {
    const today = '2026-03-01';
    expect(claimDailyQuest(fresh({ lastPlayedDate: '2026-02-28' }), today)).toBeNull();
    const claimed = claimDailyQuest(fresh({ lastPlayedDate: today, coins: 5 }), today);
    expect(claimed?.coins).toBe(25);
    expect(claimed?.lastQuestClaimedDate).toBe(today);
    expect(claimDailyQuest(claimed!, today)).toBeNull();
  });
});

describe('mini-game coins', () => {
  test('25 then 10 then 1 on one day grant 25, 5, 0; the next day grants again', () => {
    let s = fresh();
    const grants: number[] = [];
    for (const [req, day] of [
      [25, '2026-03-01'],
      [10, '2026-03-01'],
      [1, '2026-03-01'],
      [40, '2026-03-02'],
    ] as const) {
      const r = earnMinigameCoins(s, req, day);
      grants.push(r.granted);
      s = r.state;
    }
    expect(grants).toEqual([25, 5, 0, 30]);
    expect(s.coins).toBe(60);
  });

  test.each([
    [2.7, 2],
    [-5, 0],
    [NaN, 0],
    [Infinity, 0],
  ])('a request of %s grants %s', (requested, granted) => {
    expect(grantWithinDailyCap(requested, 0, 30)).toBe(granted);
    expect(earnMinigameCoins(fresh(), requested, '2026-03-01').granted).toBe(granted);
  });

  test('a refused request on a new day starts the day at 0', () => {
    const s = fresh({ minigameCoinsDate: '2026-02-01', minigameCoinsToday: 30 });
    const r = earnMinigameCoins(s, 0, '2026-03-01');
    expect(r.state).toMatchObject({
      minigameCoinsDate: '2026-03-01',
      minigameCoinsToday: 0,
      coins: 0,
    });
  });
});

describe('coins never move by values that are not finite, non-negative amounts', () => {
  test.each([
    [10, 5, 5],
    [10, 10, 0],
    [10, 0, 10],
  ])('spend: balance %s, price %s leaves %s', (coins, price, left) => {
    expect(spendCoins(fresh({ coins }), price)?.coins).toBe(left);
  });

  test.each([11, -5, NaN, Infinity, -Infinity])('spend of %s is refused', (price) => {
    expect(spendCoins(fresh({ coins: 10 }), price)).toBeNull();
  });

  test.each([
    [3.9, 13],
    [0, 10],
    [-4, 10],
    [NaN, 10],
    [Infinity, 10],
  ])('addCoins(%s) leaves %s', (n, coins) => {
    expect(addCoins(fresh({ coins: 10 }), n).coins).toBe(coins);
  });
});

test('mental-math best score rises only on a strictly higher, finite score', () => {
  const s = fresh({ duaTinhNhamBestScore: { de: 3, vua: 12, kho: 7 } });
  expect(submitDuaTinhNhamScore(s, 'vua', 12)).toBeNull();
  expect(submitDuaTinhNhamScore(s, 'vua', NaN)).toBeNull();
  expect(submitDuaTinhNhamScore(s, 'vua', 13)?.duaTinhNhamBestScore).toEqual({
    de: 3,
    vua: 13,
    kho: 7,
  });
});

describe('hasStarted: what the first-run reset never clears', () => {
  const lesson = { completed: true, bestScore: 1, stars: 3 };
  test.each([
    [
      'nothing but a name, a grade and the tutorial seen',
      false,
      { childName: 'An', defaultGrade: 3, tutorialShown: true },
      {},
    ],
    [
      'best scores of 0 in another order',
      false,
      { duaTinhNhamBestScore: { kho: 0, de: 0, vua: 0 } },
      {},
    ],
    ['coins', true, { coins: 130 }, {}],
    ['a lesson', true, { lessons: { '1.1': lesson } }, {}],
    ['a streak', true, { streakDays: 2, lastPlayedDate: '2026-03-01' }, {}],
    ['a purchase', true, {}, { ownedItemIds: ['hat'] }],
    ['something equipped', true, {}, { equipped: { look: 'hat', background: null, pet: null } }],
  ])('%s: started %s', (_, started, progress, inventory) => {
    expect(hasStarted(fresh(progress), { ...DEFAULT_INVENTORY, ...inventory })).toBe(started);
  });
});
