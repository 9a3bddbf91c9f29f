import { emojiForText } from '../../kit/emojiForText';
import { SvgIcon } from '../../kit/SvgIcon';
import type { ChartCategory } from './chartCategories';

const ICON = 32;
const ICON_GAP = 4;
// Room of a row of pictures: twelve at full size.
const ROW_WIDTH = 12 * (ICON + ICON_GAP);

/**
 * The side of every picture of a pictogram whose longest row holds `most`
 * pictures: 32, or less so that row fits the width on one line. One size for
 * all rows, so that rows compare by length.
 */
export function pictogramIconSize(most: number): number {
  return Math.min(ICON, Math.floor(ROW_WIDTH / Math.max(1, most)) - ICON_GAP);
}

/** A category's label and as many pictures as its `icon_count`, on one line. */
export function PictogramRow({
  category,
  iconSize,
}: {
  category: ChartCategory;
  iconSize: number;
}) {
  const { label, iconCount, svgKey, imageHint } = category;
  return (
    <div className="flex items-center gap-3" data-testid="pictogram-row">
      <span className="w-24 shrink-0 text-right font-semibold">{label}</span>
      <div className="flex flex-nowrap" style={{ gap: ICON_GAP }}>
        {Array.from({ length: iconCount }, (_, i) =>
          svgKey ? (
            <SvgIcon key={i} svgKey={svgKey} size={iconSize} />
          ) : (
            <span
              key={i}
              className="flex shrink-0 items-center justify-center leading-none"
              style={{ width: iconSize, height: iconSize, fontSize: (iconSize * 3) / 4 }}
              data-testid="pictogram-emoji"
            >
              {emojiForText(imageHint)}
            </span>
          ),
        )}
      </div>
    </div>
  );
}
