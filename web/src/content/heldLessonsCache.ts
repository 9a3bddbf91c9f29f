// The lessons each grade's loaded packs were found to hold, kept between
// screens and emptied whenever a pack is loaded. Imports nothing, so the test
// set-up can empty it before every test.
import type { Grade } from './curriculum';

export type HeldLessons = ReadonlySet<string>;

export interface HeldLessonsEntry {
  answer: Promise<HeldLessons | null>;
  /** The answer once it has come. */
  known?: HeldLessons;
}

export const heldLessonsByGrade = new Map<Grade, HeldLessonsEntry>();

/** After a pack load: the next question asks the host again. */
export const forgetHeldLessons = (): void => heldLessonsByGrade.clear();
