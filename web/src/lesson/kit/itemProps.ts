import type { LessonItem } from '../types';

export interface ItemProps {
  item: LessonItem;
  /** The document's lesson_id: with the two indexes it names the item's media. */
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  /** Called once, 900 ms after the item is solved; true when the first answer was right. */
  onSolved: (firstTryCorrect: boolean) => void;
}

export type FeedbackState = 'idle' | 'correct' | 'wrong';
