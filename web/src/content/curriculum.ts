// The course's table of contents: five grades, their topics and lessons in
// teaching order. A lesson id is also the name of its lesson document.
import data from './curriculum.data.json';

export interface CurriculumLesson {
  id: string;
  ten_bai: string;
  muc_tieu: string[];
  bai_tien_quyet: string | null;
  diem_dat_toi_thieu: number;
}

export interface CurriculumTopic {
  chu_de: number;
  ten_chu_de: string;
  mach_kien_thuc: string;
  lessons: CurriculumLesson[];
}

export const GRADES = [1, 2, 3, 4, 5] as const;
export type Grade = (typeof GRADES)[number];

const byGrade = data as Record<`${Grade}`, CurriculumTopic[]>;

export const curriculumByGrade: Readonly<Record<Grade, readonly CurriculumTopic[]>> = {
  1: byGrade['1'],
  2: byGrade['2'],
  3: byGrade['3'],
  4: byGrade['4'],
  5: byGrade['5'],
};

export const lessonsByGrade: Readonly<Record<Grade, readonly CurriculumLesson[]>> = {
  1: byGrade['1'].flatMap((t) => t.lessons),
  2: byGrade['2'].flatMap((t) => t.lessons),
  3: byGrade['3'].flatMap((t) => t.lessons),
  4: byGrade['4'].flatMap((t) => t.lessons),
  5: byGrade['5'].flatMap((t) => t.lessons),
};

export const ALL_LESSONS: readonly CurriculumLesson[] = GRADES.flatMap((g) => lessonsByGrade[g]);

/** The grade an id belongs to by its prefix; anything unprefixed is grade 1. */
export function gradeOf(lessonId: string): Grade {
  const match = /^g([2-5])-/.exec(lessonId);
  return match ? (Number(match[1]) as Grade) : 1;
}

export const gradeLessonsOf = (lessonId: string): readonly CurriculumLesson[] =>
  lessonsByGrade[gradeOf(lessonId)];

/** The lesson taught after this one in its own grade, if any. */
export function nextLessonId(lessonId: string): string | null {
  const lessons = gradeLessonsOf(lessonId);
  const index = lessons.findIndex((l) => l.id === lessonId);
  return index >= 0 ? (lessons[index + 1]?.id ?? null) : null;
}

export const lessonById = (lessonId: string): CurriculumLesson | undefined =>
  ALL_LESSONS.find((l) => l.id === lessonId);
