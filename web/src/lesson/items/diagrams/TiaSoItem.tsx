import { formatValue } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { usePlacedChoice } from '../../kit/usePlacedChoice';
import { MAX_DRAWN_CELLS } from './diagramGeometry';
import { PlacedNumberChoices } from './PlacedNumberChoices';

/** The whole numbers of the line; none when the range cannot be drawn. */
function lineNumbers(start: number | null, end: number | null): number[] {
  if (start === null || end === null || !Number.isInteger(start) || !Number.isInteger(end))
    return [];
  const count = end - start + 1;
  return count > 0 && count <= MAX_DRAWN_CELLS
    ? Array.from({ length: count }, (_, i) => start + i)
    : [];
}

/** A number line with one number missing; the tapped number goes into the gap. */
export function TiaSoItem(props: ItemProps<'tia_so'>) {
  const { item, onSolved } = props;
  const placing = usePlacedChoice(item, onSolved);
  const { cycle, placed } = placing;
  const missing = readNumber(item.missing_value);
  const numbers = lineNumbers(readNumber(item.range_start), readNumber(item.range_end));
  return (
    <ItemFrame {...props} state={cycle.state} narrowQuestion>
      {numbers.length > 0 && (
        <div className="max-w-full overflow-x-auto rounded-2xl bg-white px-4 py-6 shadow">
          <div className="flex w-max items-end gap-1" data-testid="number-line">
            {numbers.map((n) => (
              <div key={n} className="flex flex-col items-center">
                {n === missing ? (
                  <span
                    data-testid="number-gap"
                    className="flex h-14 min-w-14 items-center justify-center rounded-xl border-[3px] border-dashed border-sun bg-paper-muted px-1 text-xl font-bold whitespace-nowrap"
                  >
                    {placed === null ? '?' : formatValue(placed)}
                  </span>
                ) : (
                  <span className="flex h-14 min-w-14 items-center justify-center rounded-xl bg-paper-muted px-1 text-xl font-bold whitespace-nowrap">
                    {formatValue(n)}
                  </span>
                )}
                <span className="h-3 w-1 bg-ink opacity-30" />
              </div>
            ))}
          </div>
        </div>
      )}
      <PlacedNumberChoices placing={placing} />
    </ItemFrame>
  );
}
