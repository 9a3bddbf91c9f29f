import { ALL_LESSONS } from '../../content/curriculum';
import type { LessonRecords } from '../../ui/gradeProgress';

export const WEAK_THRESHOLD = 0.7;

export interface WeakLesson {
  id: string;
  ten_bai: string;
  bestScore: number;
}

/** Completed lessons under the threshold, lowest score first, ties in catalog order. */
export function weakLessons(lessons: LessonRecords): WeakLesson[] {
  const weak: WeakLesson[] = [];
  for (const lesson of ALL_LESSONS) {
    const record = lessons[lesson.id];
    if (record?.completed && record.bestScore < WEAK_THRESHOLD) {
      weak.push({ id: lesson.id, ten_bai: lesson.ten_bai, bestScore: record.bestScore });
    }
  }
  // Array.prototype.sort is stable: equal scores keep catalog order.
  return weak.sort((a, b) => a.bestScore - b.bestScore);
}
