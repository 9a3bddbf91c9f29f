import { useState } from 'react';
import { shuffle } from './choices';
import { useLessonEnvironment } from './lessonEnvironment';

/** The list in a random order fixed when the item is first shown. */
export function useShuffled<T>(list: () => readonly T[]): T[] {
  const { random } = useLessonEnvironment();
  const [order] = useState(() => shuffle(list(), random));
  return order;
}
