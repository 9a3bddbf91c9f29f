import { emojiForText } from '../../kit/emojiForText';
import { SvgIcon } from '../../kit/SvgIcon';
import type { ChartCategory } from './chartCategories';

/** A category's label and as many pictures as its `icon_count`, five to a row. */
export function PictogramRow({ category }: { category: ChartCategory }) {
  const { label, iconCount, svgKey, imageHint } = category;
  return (
    <div className="flex items-center gap-3" data-testid="pictogram-row">
      <span className="w-24 shrink-0 text-right font-semibold">{label}</span>
      <div className="flex max-w-[180px] flex-wrap gap-1">
        {Array.from({ length: iconCount }, (_, i) =>
          svgKey ? (
            <SvgIcon key={i} svgKey={svgKey} size={32} />
          ) : (
            <span
              key={i}
              className="flex h-8 w-8 items-center justify-center text-2xl leading-none"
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
