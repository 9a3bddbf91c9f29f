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
  const [known, setKnown] = useState<{ path: string; exists: boolean } | null>(null);
  useEffect(() => {
    let current = true;
    probeLessonAssets(lessonId, stepIndex, itemIndex, n).then(
      (probe) => {
        if (current) setKnown({ path, exists: probe.hasImage });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [lessonId, stepIndex, itemIndex, n, path]);
  return { path, exists: known?.path === path && known.exists };
}
