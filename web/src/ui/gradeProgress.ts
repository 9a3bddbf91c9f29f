// How far a learner is through each grade and topic of the curriculum.
import { curriculumByGrade, GRADES, lessonsByGrade, type Grade } from '../content/curriculum';
import type { LessonProgress } from '../stores/progressStore';

export type LessonRecords = Record<string, LessonProgress>;

export interface Tally {
  completed: number;
  total: number;
}

export interface TopicProgress extends Tally {
  chu_de: number;
  ten_chu_de: string;
}

export interface GradeProgress extends Tally {
  grade: Grade;
  topics: TopicProgress[];
}

export const isCompleted = (lessons: LessonRecords, id: string): boolean =>
  lessons[id]?.completed === true;

export const tally = (lessons: LessonRecords, list: readonly { id: string }[]): Tally => ({
  completed: list.filter((l) => isCompleted(lessons, l.id)).length,
  total: list.length,
});

export function gradeProgress(lessons: LessonRecords, grade: Grade): GradeProgress {
  return {
    grade,
    ...tally(lessons, lessonsByGrade[grade]),
    topics: curriculumByGrade[grade].map((topic) => ({
      chu_de: topic.chu_de,
      ten_chu_de: topic.ten_chu_de,
      ...tally(lessons, topic.lessons),
    })),
  };
}

/** Grade 1 always; the others once one of their lessons is completed. */
export const gradesWithProgress = (lessons: LessonRecords): Grade[] =>
  GRADES.filter((g) => g === 1 || tally(lessons, lessonsByGrade[g]).completed > 0);
