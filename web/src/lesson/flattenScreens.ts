import type { Lesson, LessonItem } from './types';

export type PlayerScreenEntry =
  | { kind: 'kham_pha'; stepIndex: number }
  | { kind: 'item'; stepIndex: number; itemIndex: number; item: LessonItem; isKiemTra: boolean };

/** One explore screen per explore step, one screen per item of every other step. */
export function flattenScreens(lesson: Lesson): PlayerScreenEntry[] {
  if (!Array.isArray(lesson.cac_buoc))
    throw new Error('Bài học không có danh sách bước "cac_buoc".');
  return lesson.cac_buoc.flatMap((step, stepIndex): PlayerScreenEntry[] => {
    if (step.loai === 'kham_pha') return [{ kind: 'kham_pha', stepIndex }];
    if (!Array.isArray(step.items))
      throw new Error(`Bước ${stepIndex} không có danh sách "items".`);
    const isKiemTra = step.loai === 'kiem_tra';
    return step.items.map((item, itemIndex) => ({
      kind: 'item',
      stepIndex,
      itemIndex,
      item,
      isKiemTra,
    }));
  });
}
