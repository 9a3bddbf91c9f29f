// The active learner's progress, stored under the active profile's key.
import { createPersistedStore, type PersistedStore } from './persistedStore';
import {
  profileRegistry,
  activeProfileRecord,
  type ProfileRegistryService,
} from './profileRegistry';
import { INVENTORY_KEY, profileScopedKey, PROGRESS_KEY } from './records/registryRecord';
import * as rules from './records/progressRules';
import {
  DEFAULT_PROGRESS,
  PROGRESS_READERS,
  STORED_PROGRESS_DEFAULTS,
  type Difficulty,
  type ProgressData,
} from './records/progressRules';
import { browserStoreDeps, type StoreDeps } from './keeping/storeDeps';
import { textToRead } from './keeping/storeText';

export { starsForScore, COINS_PER_STAR, DAILY_QUEST_COINS } from './records/progressRules';
export type { LessonProgress, ProgressData, Difficulty } from './records/progressRules';

export interface ProgressActions {
  /** Today's local date by the store's clock, the day every daily rule counts. */
  today(): string;
  isUnlocked(lessonId: string, prerequisiteId: string | null, minimumScore: number): boolean;
  recordResult(lessonId: string, score: number): void;
  setDefaultGrade(grade: number): void;
  spendCoins(amount: number): boolean;
  addCoins(n: number): void;
  claimDailyQuest(): boolean;
  earnMinigameCoins(requested: number): number;
  submitDuaTinhNhamScore(difficulty: Difficulty, score: number): boolean;
  markCertificateShown(grade: number): void;
  initCertificateBackfill(grades: number[]): void;
  markTutorialShown(): void;
  setChildName(name: string): void;
  setAvatar(url: string | null): void;
  resetProgress(): void;
  resetForRelease(): void;
}

export type ProgressState = ProgressData & ProgressActions;
export type ProgressStore = PersistedStore<ProgressData, ProgressActions>;

export function createProgressStore(
  deps: StoreDeps,
  registry: ProfileRegistryService,
): ProgressStore {
  return createPersistedStore<ProgressData, ProgressActions>({
    name: PROGRESS_KEY,
    defaults: DEFAULT_PROGRESS,
    readers: PROGRESS_READERS,
    deps,
    ...activeProfileRecord(registry),
    storedDefaults: STORED_PROGRESS_DEFAULTS,
    // Nor is a child's whose purchases are stored while the progress record is missing.
    absentDefaults: () =>
      textToRead(deps, profileScopedKey(INVENTORY_KEY, registry.currentProfileId())) === null
        ? {}
        : { releaseInitialized: true },
    actions: (set, get) => {
      // Applies a transition that may refuse (null) and reports whether it did not.
      const apply = (next: ProgressData | null) => {
        if (next === null) return false;
        set(next);
        return true;
      };
      return {
        today: registry.today,
        isUnlocked: (_lessonId, prerequisiteId) => rules.isUnlocked(get(), prerequisiteId),
        recordResult: (lessonId, score) =>
          set(rules.recordResult(get(), lessonId, score, registry.today())),
        setDefaultGrade: (grade) => {
          if ([1, 2, 3, 4, 5].includes(grade)) set({ defaultGrade: grade });
        },
        spendCoins: (amount) => apply(rules.spendCoins(get(), amount)),
        addCoins: (n) => set(rules.addCoins(get(), n)),
        claimDailyQuest: () => apply(rules.claimDailyQuest(get(), registry.today())),
        earnMinigameCoins: (requested) => {
          const { state, granted } = rules.earnMinigameCoins(get(), requested, registry.today());
          if (state !== get()) set(state);
          return granted;
        },
        submitDuaTinhNhamScore: (difficulty, score) =>
          apply(rules.submitDuaTinhNhamScore(get(), difficulty, score)),
        markCertificateShown: (grade) => {
          const shown = get().certificateShownGrades;
          if (!shown.includes(grade)) set({ certificateShownGrades: [...shown, grade] });
        },
        initCertificateBackfill: (grades) => {
          if (!get().certificateSyncInitialized) {
            set({ certificateShownGrades: [...grades], certificateSyncInitialized: true });
          }
        },
        markTutorialShown: () => set({ tutorialShown: true }),
        setChildName: (name) => set({ childName: name.trim() || 'Bé Bi' }),
        setAvatar: (url) => set({ childAvatar: url }),
        resetProgress: () => set(rules.resetProgress(get())),
        resetForRelease: () => set(rules.resetForRelease()),
      };
    },
  });
}

export const useProgressStore = createProgressStore(browserStoreDeps, profileRegistry);
