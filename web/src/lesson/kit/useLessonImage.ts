import { useEffect, useState } from 'react';
import { lessonImageUrl } from '../../content/contentUrls';
import { probeLessonAssets } from '../../content/probeLessonAssets';

export interface LessonImage {
  path: string;
  exists: boolean;
}

/** The item's picture and whether the packs hold it; absent until known. */
export function useLessonImage(
  lessonId: string,
  stepIndex: number,
  itemIndex: number,
  n?: number,
): LessonImage {
  const path = lessonImageUrl(lessonId, stepIndex, itemIndex, n);
  // The path of the picture known to exist: an answer of "no picture" leaves
  // it null, so a screen without pictures draws only once.
  const [existing, setExisting] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    probeLessonAssets(lessonId, stepIndex, itemIndex, n).then(
      (probe) => {
        if (current) setExisting(probe.hasImage ? path : null);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [lessonId, stepIndex, itemIndex, n, path]);
  return { path, exists: existing === path };
}
