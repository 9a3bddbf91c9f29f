// The edits the panels make to a lesson: always on a deep copy, so the lesson
// on screen stays as it was until the host has stored the copy.
import type { PlayerScreenEntry } from '../flattenScreens';
import type { Lesson, LessonItem, StepContent } from '../types';
import { saveLesson, type AssetTarget } from './hostCommands';

/** The screen the panels were opened on; an explore screen counts as item 0. */
export interface ScreenRef {
  explore: boolean;
  stepIndex: number;
  itemIndex: number;
}

export const screenRefOf = (entry: PlayerScreenEntry): ScreenRef =>
  entry.kind === 'kham_pha'
    ? { explore: true, stepIndex: entry.stepIndex, itemIndex: 0 }
    : { explore: false, stepIndex: entry.stepIndex, itemIndex: entry.itemIndex };

export const assetTarget = (lesson: Lesson, at: ScreenRef): AssetTarget => ({
  lessonId: lesson.lesson_id,
  stepIndex: at.stepIndex,
  itemIndex: at.itemIndex,
});

/** The item of an item screen; null on an explore screen. */
export const screenItem = (lesson: Lesson, at: ScreenRef): LessonItem | null =>
  at.explore ? null : (lesson.cac_buoc[at.stepIndex]?.items[at.itemIndex] ?? null);

/** What the quick editor edits: the item, or the explore step's content. */
export const screenContent = (lesson: Lesson, at: ScreenRef): unknown =>
  at.explore ? lesson.cac_buoc[at.stepIndex]?.noi_dung : screenItem(lesson, at);

/** The text read aloud on the screen. */
export const narrationText = (lesson: Lesson, at: ScreenRef): string =>
  (at.explore ? lesson.cac_buoc[at.stepIndex]?.noi_dung?.audio : screenItem(lesson, at)?.audio) ??
  '';

/** A deep copy of the lesson with `value` in place of the screen's content. */
export function withScreenContent(lesson: Lesson, at: ScreenRef, value: unknown): Lesson {
  const copy = structuredClone(lesson);
  const step = copy.cac_buoc[at.stepIndex]!;
  if (at.explore) step.noi_dung = value as StepContent;
  else step.items[at.itemIndex] = value as LessonItem;
  return copy;
}

/** A deep copy of the lesson whose screen item `change` has altered. */
export function withItemChange(
  lesson: Lesson,
  at: ScreenRef,
  change: (item: LessonItem) => void,
): Lesson {
  const copy = structuredClone(lesson);
  change(copy.cac_buoc[at.stepIndex]!.items[at.itemIndex]!);
  return copy;
}

/** Sets a member, or removes it when there is no value. */
export function setOrRemove<R extends object, K extends keyof R>(
  record: R,
  key: K,
  value: R[K] | null | undefined,
): void {
  if (value === null || value === undefined) delete record[key];
  else record[key] = value;
}

/** Where a stored edit goes: the screen plays it, and the current screen starts afresh. */
export interface LessonSink {
  onLessonChange: (lesson: Lesson) => void;
  onReload: () => void;
}

/** Stores the edited copy, then hands it to the screen; a failure leaves the screen as it was. */
export async function applyEdit(copy: Lesson, sink: LessonSink): Promise<void> {
  await saveLesson(copy.lesson_id, copy);
  sink.onLessonChange(copy);
  sink.onReload();
}

/** The host's message, or `fallback` when the failure carries none. */
export function failureText(error: unknown, fallback: string): string {
  const message =
    typeof error === 'string'
      ? error
      : (error as { message?: unknown } | null | undefined)?.message;
  return typeof message === 'string' && message !== '' ? message : fallback;
}
