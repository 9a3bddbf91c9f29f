import type { ReactNode } from 'react';
import type { ItemProps } from '../../../kit/itemProps';
import { ScaledPicture } from '../../../kit/ScaledPicture';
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
  if (!image.exists) return children;
  return (
    <ScaledPicture
      src={image.path}
      side={PICTURE_SIDE}
      className="shrink-0 rounded-2xl object-cover shadow-lg"
    />
  );
}
