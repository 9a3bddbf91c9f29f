// What the home screen derives from the learner's records.
import { ALL_LESSONS, GRADES, lessonsByGrade, type Grade } from '../../content/curriculum';
import type { LessonProgress, ProgressData } from '../../stores/progressStore';
import { isCompleted } from '../../ui/gradeProgress';

export const SMART_REVIEW_THRESHOLD = 0.7;

export interface WeakLesson {
  id: string;
  ten_bai: string;
  bestScore: number;
}

/** The completed catalog lesson with the lowest best score under the threshold. */
export function findWeakestLesson(lessons: Record<string, LessonProgress>): WeakLesson | null {
  let weakest: WeakLesson | null = null;
  for (const lesson of ALL_LESSONS) {
    const record = lessons[lesson.id];
    if (!record?.completed || record.bestScore >= SMART_REVIEW_THRESHOLD) continue;
    if (weakest === null || record.bestScore < weakest.bestScore) {
      weakest = { id: lesson.id, ten_bai: lesson.ten_bai, bestScore: record.bestScore };
    }
  }
  return weakest;
}

/** Grades, ascending, of which every lesson has a completed record. */
export const completedGrades = (lessons: Record<string, LessonProgress>): Grade[] =>
  GRADES.filter((g) => lessonsByGrade[g].every((l) => isCompleted(lessons, l.id)));

/** The first lesson of the grade without a completed record. */
export const firstOpenLesson = (
  lessons: Record<string, LessonProgress>,
  grade: Grade,
): string | null => lessonsByGrade[grade].find((l) => !isCompleted(lessons, l.id))?.id ?? null;

/** Today's quest: played today, its reward claimed today, and the reward waiting between. */
export function dailyQuestStanding(
  progress: Pick<ProgressData, 'lastPlayedDate' | 'lastQuestClaimedDate'>,
  today: string,
) {
  const played = progress.lastPlayedDate === today;
  const claimed = progress.lastQuestClaimedDate === today;
  return { played, claimed, rewardWaiting: played && !claimed };
}
