import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';
import type { LessonItem } from '../types';
import { ScaledPicture } from './ScaledPicture';
import { SvgIcon } from './SvgIcon';
import { useLessonImage } from './useLessonImage';

/** The icons an item asks for: `svg_keys` when it lists any, else its one `svg_key`. */
export function illustrationKeys(item: LessonItem): string[] {
  const keys = Array.isArray(item.svg_keys)
    ? item.svg_keys.filter((k): k is string => typeof k === 'string' && k !== '')
    : [];
  if (keys.length > 0) return keys;
  return typeof item.svg_key === 'string' && item.svg_key !== '' ? [item.svg_key] : [];
}

export interface ItemIllustrationProps {
  item: LessonItem;
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  /** Side of the item's square picture before the display scale (140 or 180 pixels). */
  pictureSide: number;
  /**
   * Icons at the display scale in a row of five (150 × scale + 4 pixels each);
   * otherwise at their own size in a row at most 770 pixels wide.
   */
  scaledIcons?: boolean;
}

const ICON_ROW_WIDTH = 5 * 154;

/** The item's icons, else its generated picture when the packs hold it, else nothing. */
export function ItemIllustration(props: ItemIllustrationProps) {
  const { item, scaledIcons = false } = props;
  const scale = useGenerationSettingsStore((s) => s.imageDisplayScale);
  const keys = illustrationKeys(item);
  if (keys.length === 0) return <ItemPicture {...props} />;
  const rowWidth = scaledIcons ? 5 * (150 * scale + 4) : ICON_ROW_WIDTH;
  return (
    <div
      className="flex flex-wrap items-center justify-center gap-1"
      style={{ maxWidth: rowWidth }}
      data-testid="item-icons"
    >
      {keys.map((key, i) => (
        <SvgIcon key={`${key}-${i}`} svgKey={key} scale={scaledIcons ? scale : 1} />
      ))}
    </div>
  );
}

// Asked only when there are no icons: a picture the screen will not show is not fetched.
function ItemPicture(props: ItemIllustrationProps) {
  const image = useLessonImage(props.lessonId, props.stepIndex, props.itemIndex);
  if (!image.exists) return null;
  return (
    <ScaledPicture
      src={image.path}
      side={props.pictureSide}
      className="shrink-0 rounded-2xl object-cover shadow-lg"
    />
  );
}
