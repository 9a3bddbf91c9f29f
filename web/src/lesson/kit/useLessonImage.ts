import { useLayoutEffect, useState } from 'react';
import { lessonImageUrl } from '../../content/contentUrls';
import { probeLessonAssets } from '../../content/probeLessonAssets';
import { usePictureProbeHold } from './PictureProbeHold';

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
  const hold = usePictureProbeHold();
  // Asked before the first paint, so a hold around the screen hides it until answered.
  useLayoutEffect(() => {
    let current = true;
    const probe = probeLessonAssets(lessonId, stepIndex, itemIndex, n).then(
      (answer) => {
        if (current) setExisting(answer.hasImage ? path : null);
      },
      () => undefined,
    );
    hold(probe);
    return () => {
      current = false;
    };
  }, [lessonId, stepIndex, itemIndex, n, path, hold]);
  return { path, exists: existing === path };
}
