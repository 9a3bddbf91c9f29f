// Which lessons of the course the loaded packs hold. The map draws the others
// as not yet available and the lesson screen goes on past them. The host is
// asked once per grade (one existence check per lesson, no document read)
// until the next pack load; when it cannot tell, every lesson counts as held.
import { useEffect, useState } from 'react';
import { contentAssetExists } from '../bridge/commands';
import { lessonPath } from './contentUrls';
import {
  gradeLessonsOf,
  gradeOf,
  lessonsByGrade,
  type CurriculumLesson,
  type Grade,
} from './curriculum';
import { heldLessonsByGrade, type HeldLessons, type HeldLessonsEntry } from './heldLessonsCache';

async function askHost(grade: Grade): Promise<HeldLessons> {
  const ids = lessonsByGrade[grade].map((lesson) => lesson.id);
  const held = await Promise.all(
    ids.map((id) => contentAssetExists({ logicalPath: lessonPath(id) })),
  );
  return new Set(ids.filter((_, index) => held[index]));
}

/** The grade's held lesson ids, or null when the host could not tell (asked again next time). */
export function heldLessonsOf(grade: Grade): Promise<HeldLessons | null> {
  const cached = heldLessonsByGrade.get(grade);
  if (cached) return cached.answer;
  const entry: HeldLessonsEntry = {
    answer: askHost(grade).then(
      (held) => (entry.known = held),
      () => {
        if (heldLessonsByGrade.get(grade) === entry) heldLessonsByGrade.delete(grade);
        return null;
      },
    ),
  };
  heldLessonsByGrade.set(grade, entry);
  return entry.answer;
}

/** The grade's held lesson ids for drawing: null until known. */
export function useHeldLessons(grade: Grade): HeldLessons | null {
  const [, redraw] = useState(0);
  useEffect(() => {
    let current = true;
    void heldLessonsOf(grade).then(() => {
      if (current) redraw((n) => n + 1);
    });
    return () => {
      current = false;
    };
  }, [grade]);
  return heldLessonsByGrade.get(grade)?.known ?? null;
}

/**
 * The first lesson after `lessonId` in its grade's list that the packs hold;
 * null after the grade's last one, or for an id not in the catalog.
 */
export async function nextHeldLesson(lessonId: string): Promise<CurriculumLesson | null> {
  const lessons = gradeLessonsOf(lessonId);
  const index = lessons.findIndex((lesson) => lesson.id === lessonId);
  if (index < 0) return null;
  const held = await heldLessonsOf(gradeOf(lessonId));
  return lessons.slice(index + 1).find((lesson) => held?.has(lesson.id) ?? true) ?? null;
}
