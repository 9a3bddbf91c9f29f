import { useGenerationSettingsStore } from '../../../../stores/generationSettingsStore';
import type { LessonImage } from '../../../kit/useLessonImage';

export const DRAWING_PICTURE_SIDE = 260;

/** The item's picture, square and cropped, in place of the drawing; null while the packs lack it. */
export function LessonPicture({ image }: { image: LessonImage }) {
  const scale = useGenerationSettingsStore((s) => s.imageDisplayScale);
  if (!image.exists) return null;
  const side = DRAWING_PICTURE_SIDE * scale;
  return (
    <img
      src={image.path}
      alt=""
      className="shrink-0 rounded-2xl object-cover shadow-lg"
      style={{ width: side, height: side }}
    />
  );
}
