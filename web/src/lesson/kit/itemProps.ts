import type { ItemOf, ItemType } from '../types';

/** The properties of a renderer of the items of type `T` (any item is one of `ItemType`). */
export interface ItemProps<T extends ItemType = ItemType> {
  item: ItemOf<T>;
  /** The document's lesson_id: with the two indexes it names the item's media. */
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  /** Called once, 900 ms after the item is solved; true when the first answer was right. */
  onSolved: (firstTryCorrect: boolean) => void;
}

export type FeedbackState = 'idle' | 'correct' | 'wrong';
