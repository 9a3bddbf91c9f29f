// The progress record and its rules as transitions: each takes the current
// data and today's date and returns the new data (or null for a refusal).
import { daysBetween } from '../../lib/clock';
import { isFiniteNumber } from '../../lib/finite';
import {
  arrayOf,
  bool,
  finite,
  keepsAllOf,
  nullableText,
  objectOf,
  oneOf,
  recordOf,
  text,
  type Readers,
} from './fieldReaders';
import type { InventoryData } from './inventoryRecord';

export const COINS_PER_STAR = 10;
export const DAILY_QUEST_COINS = 20;
export const MINIGAME_DAILY_COIN_CAP = 30;

export type Difficulty = 'de' | 'vua' | 'kho';

export interface LessonProgress {
  completed: boolean;
  bestScore: number;
  stars: number;
}

export interface ProgressData {
  childName: string;
  childAvatar: string | null;
  totalStars: number;
  coins: number;
  streakDays: number;
  minigameCoinsToday: number;
  minigameCoinsDate: string | null;
  duaTinhNhamBestScore: Record<Difficulty, number>;
  certificateShownGrades: number[];
  certificateSyncInitialized: boolean;
  tutorialShown: boolean;
  defaultGrade: number;
  lastPlayedDate: string | null;
  lastQuestClaimedDate: string | null;
  lessons: Record<string, LessonProgress>;
  releaseInitialized: boolean;
}

const ZERO_BEST = { de: 0, vua: 0, kho: 0 };

export const DEFAULT_PROGRESS: ProgressData = {
  childName: 'Bé Bi',
  childAvatar: null,
  totalStars: 0,
  coins: 0,
  streakDays: 0,
  minigameCoinsToday: 0,
  minigameCoinsDate: null,
  duaTinhNhamBestScore: ZERO_BEST,
  certificateShownGrades: [],
  certificateSyncInitialized: false,
  tutorialShown: false,
  defaultGrade: 1,
  lastPlayedDate: null,
  lastQuestClaimedDate: null,
  lessons: {},
  releaseInitialized: false,
};

/**
 * What a stored progress record gives where it does not give it: a stored
 * record is no first run, whole or not, with the flag or without (the
 * once-per-profile reset would wipe what was read fine).
 */
export const STORED_PROGRESS_DEFAULTS: Partial<ProgressData> = { releaseInitialized: true };

// An entry is written only for a lesson done (`recordResult`), so one that
// lacks `completed` was completed. Members a later release added stay with it.
const LESSON_DONE: LessonProgress = { completed: true, bestScore: 0, stars: 0 };
const lessonProgress = objectOf<LessonProgress>(
  { completed: bool, bestScore: finite, stars: finite },
  LESSON_DONE,
);

export const PROGRESS_READERS: Readers<ProgressData> = {
  childName: text,
  childAvatar: nullableText,
  totalStars: finite,
  coins: finite,
  streakDays: finite,
  minigameCoinsToday: finite,
  minigameCoinsDate: nullableText,
  duaTinhNhamBestScore: objectOf({ de: finite, vua: finite, kho: finite }, ZERO_BEST),
  certificateShownGrades: arrayOf(finite),
  certificateSyncInitialized: bool,
  tutorialShown: bool,
  defaultGrade: oneOf([1, 2, 3, 4, 5]),
  lastPlayedDate: nullableText,
  lastQuestClaimedDate: nullableText,
  lessons: recordOf(lessonProgress),
  releaseInitialized: bool,
};

export function starsForScore(score: number, max = 3): number {
  if (score >= 1) return max;
  if (score >= 0.7) return Math.max(1, max - 1);
  return score > 0 ? 1 : 0;
}

export function grantWithinDailyCap(requested: number, alreadyToday: number, cap: number): number {
  if (!isFiniteNumber(requested)) return 0;
  return Math.min(Math.floor(Math.max(0, requested)), Math.max(0, cap - alreadyToday));
}

function nextStreak(state: ProgressData, today: string): number {
  if (state.lastPlayedDate === null) return 1;
  const days = daysBetween(state.lastPlayedDate, today);
  if (days === 0) return Math.max(1, state.streakDays);
  return days === 1 ? state.streakDays + 1 : 1;
}

/** A finished lesson; a score that is not a finite number records nothing. */
export function recordResult(
  state: ProgressData,
  lessonId: string,
  score: number,
  today: string,
): ProgressData {
  if (!isFiniteNumber(score)) return state;
  const previous = state.lessons[lessonId];
  const previousStars = previous?.stars ?? 0;
  const bestScore = Math.max(previous?.bestScore ?? 0, score);
  const stars = Math.max(previousStars, starsForScore(score, 3));
  const gained = Math.max(0, stars - previousStars);
  return {
    ...state,
    totalStars: state.totalStars + gained,
    coins: state.coins + gained * COINS_PER_STAR,
    streakDays: nextStreak(state, today),
    lastPlayedDate: today,
    lessons: { ...state.lessons, [lessonId]: { ...previous, completed: true, bestScore, stars } },
  };
}

export function isUnlocked(state: ProgressData, prerequisiteId: string | null): boolean {
  if (!prerequisiteId) return true;
  return state.lessons[prerequisiteId]?.completed === true;
}

/** Coins leave only for a finite, non-negative price the balance covers. */
export function spendCoins(state: ProgressData, amount: number): ProgressData | null {
  if (!isFiniteNumber(amount) || amount < 0 || state.coins < amount) return null;
  return { ...state, coins: state.coins - amount };
}

export function addCoins(state: ProgressData, n: number): ProgressData {
  return isFiniteNumber(n) && n > 0 ? { ...state, coins: state.coins + Math.floor(n) } : state;
}

export function claimDailyQuest(state: ProgressData, today: string): ProgressData | null {
  if (state.lastPlayedDate !== today || state.lastQuestClaimedDate === today) return null;
  return { ...state, coins: state.coins + DAILY_QUEST_COINS, lastQuestClaimedDate: today };
}

export function earnMinigameCoins(
  state: ProgressData,
  requested: number,
  today: string,
): { state: ProgressData; granted: number } {
  const already = state.minigameCoinsDate === today ? state.minigameCoinsToday : 0;
  const granted = grantWithinDailyCap(requested, already, MINIGAME_DAILY_COIN_CAP);
  if (granted > 0) {
    return {
      granted,
      state: {
        ...state,
        coins: state.coins + granted,
        minigameCoinsToday: already + granted,
        minigameCoinsDate: today,
      },
    };
  }
  if (state.minigameCoinsDate === today) return { granted, state };
  return { granted, state: { ...state, minigameCoinsDate: today, minigameCoinsToday: 0 } };
}

export function submitDuaTinhNhamScore(
  state: ProgressData,
  difficulty: Difficulty,
  score: number,
): ProgressData | null {
  if (!isFiniteNumber(score) || score <= (state.duaTinhNhamBestScore[difficulty] ?? 0)) return null;
  return {
    ...state,
    duaTinhNhamBestScore: { ...state.duaTinhNhamBestScore, [difficulty]: score },
  };
}

/** Clears the learner's results, keeping identity, default grade and the reset flag. */
export function resetProgress(state: ProgressData): ProgressData {
  const { childName, childAvatar, defaultGrade, releaseInitialized } = state;
  return { ...DEFAULT_PROGRESS, childName, childAvatar, defaultGrade, releaseInitialized };
}

export function resetForRelease(): ProgressData {
  return { ...DEFAULT_PROGRESS, releaseInitialized: true };
}

/** What a learner earns by playing (beside who they are, their grade, and the tutorial and certificate flags). */
const EARNED: readonly (keyof ProgressData)[] = [
  'totalStars',
  'coins',
  'streakDays',
  'minigameCoinsToday',
  'minigameCoinsDate',
  'duaTinhNhamBestScore',
  'certificateShownGrades',
  'lastPlayedDate',
  'lastQuestClaimedDate',
  'lessons',
];

const sameValue = (a: unknown, b: unknown) => keepsAllOf(a, b) && keepsAllOf(b, a);

/**
 * Whether the learner holds progress or purchases, which the first-run reset
 * never clears: such a child has started, whatever the release flag of the
 * stored record says.
 */
export function hasStarted(progress: ProgressData, inventory: InventoryData): boolean {
  const earned = EARNED.some((field) => !sameValue(progress[field], DEFAULT_PROGRESS[field]));
  const equipped = Object.values(inventory.equipped).some((id) => id !== null);
  return earned || inventory.ownedItemIds.length > 0 || equipped;
}
