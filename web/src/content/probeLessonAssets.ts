// Asks the host whether the packs hold a lesson picture and narration clip.
import { contentAssetExists } from '../bridge/commands';
import { lessonAudioPath, lessonImagePath, moneyImagePath } from './contentUrls';

export interface LessonAssetProbe {
  hasImage: boolean;
  hasAudio: boolean;
}

const assetExists = (logicalPath: string) => contentAssetExists({ logicalPath });

export async function probeLessonAssets(
  lessonId: string,
  stepIndex: number,
  itemIndex: number,
  n?: number,
): Promise<LessonAssetProbe> {
  const [hasImage, hasAudio] = await Promise.all([
    assetExists(lessonImagePath(lessonId, stepIndex, itemIndex, n)),
    assetExists(lessonAudioPath(lessonId, stepIndex, itemIndex)),
  ]);
  return { hasImage, hasAudio };
}

export const moneyImageExists = (denomination: number | string): Promise<boolean> =>
  assetExists(moneyImagePath(denomination));
