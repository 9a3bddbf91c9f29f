// Helpers for the authoring panel tests: a lesson with one screen of each
// kind the panels treat differently, the panels rendered on one of its
// screens, and a promise the test settles by hand.
import { act, screen } from '@testing-library/react';
import AuthoringPanels from '../authoring/AuthoringPanels';
import { flattenScreens } from '../flattenScreens';
import type { Lesson, LessonItem } from '../types';
import { makeItem, renderInEnvironment } from './lessonTestKit';

export const explore = {
  loai: 'kham_pha',
  noi_dung: { audio: 'Nghe nhé', visual: 'Hai quả táo', giai_thich: 'Đếm **táo**' },
  items: [],
};

export function authoringLesson(items: LessonItem[]): Lesson {
  return {
    lesson_id: 'doc-id',
    chu_de: 1,
    ten_bai: 'Bài thử',
    cac_buoc: [explore, { loai: 'luyen_tap', items }],
  };
}

export const bigger = makeItem('tap_bigger', { options: [3, 5, 8], answer: 8 });

/** The panels on screen `index` of `lesson`; the two callbacks are spies. */
export function renderPanels(lesson: Lesson, index: number) {
  const onLessonChange = vi.fn();
  const onReload = vi.fn();
  const entry = flattenScreens(lesson)[index]!;
  renderInEnvironment(
    <AuthoringPanels
      lesson={lesson}
      entry={entry}
      onLessonChange={onLessonChange}
      onReload={onReload}
    />,
  );
  return { onLessonChange, onReload };
}

export const button = (name: string) => screen.getByRole('button', { name });

export async function click(name: string): Promise<void> {
  await act(async () => button(name).click());
}

/** A promise settled from outside, to look at a dialog while its call runs. */
export function deferred<T = null>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
