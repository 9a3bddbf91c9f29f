import type { ReactNode } from 'react';
import { useGenerationSettingsStore } from '../../../../stores/generationSettingsStore';
import type { ItemProps } from '../../../kit/itemProps';
import { useLessonImage } from '../../../kit/useLessonImage';

const PICTURE_SIDE = 260;

export type PictureOrDrawingProps = Pick<ItemProps, 'lessonId' | 'stepIndex' | 'itemIndex'> & {
  children: ReactNode;
};

/** The item's picture, square and cropped, when the packs hold it; the drawing otherwise. */
export function PictureOrDrawing({
  lessonId,
  stepIndex,
  itemIndex,
  children,
}: PictureOrDrawingProps) {
  const image = useLessonImage(lessonId, stepIndex, itemIndex);
  const scale = useGenerationSettingsStore((s) => s.imageDisplayScale);
  if (!image.exists) return children;
  const side = PICTURE_SIDE * scale;
  return (
    <img
      src={image.path}
      alt=""
      className="shrink-0 rounded-2xl object-cover shadow-lg"
      style={{ width: side, height: side }}
    />
  );
}
