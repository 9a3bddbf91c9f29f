import type { ThemeHue } from '../../../styles/themeColors';
import { ItemIllustration } from '../../kit/ItemIllustration';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { textOf } from '../../kit/members';
import { readNumber } from '../../kit/readNumber';
import { usePlacedChoice } from '../../kit/usePlacedChoice';
import { barColours } from './diagramGeometry';
import { SegmentBar } from './SegmentBar';
import { PlacedNumberChoices } from './PlacedNumberChoices';

/** Bars for two parts and their whole, or for two compared amounts; one bar is asked. */
export function BarModelItem(props: ItemProps<'bar_model'>) {
  const { item, onSolved } = props;
  const placing = usePlacedChoice(item, onSolved);
  const { cycle, placed } = placing;
  const a = readNumber(item.part_a) ?? 0;
  const b = readNumber(item.part_b) ?? 0;
  const maxValue = Math.max(a, b, a + b);
  const labelA = textOf(item.part_a_label);
  const labelB = textOf(item.part_b_label);
  const [colourA, colourB] = barColours(labelA, labelB);
  const unknown = textOf(item.unknown);
  const bar = (value: number, hue: ThemeHue, label: string, hidden: boolean) => (
    <SegmentBar
      value={value}
      maxValue={maxValue}
      hue={hue}
      label={label}
      hidden={hidden}
      chosen={placed}
    />
  );
  const barA = bar(a, colourA, labelA, unknown === 'part_a');
  const barB = bar(b, colourB, labelB, unknown === 'part_b');

  return (
    <ItemFrame {...props} state={cycle.state} narrowQuestion>
      <ItemIllustration {...props} pictureSide={180} scaledIcons />
      <div className="rounded-2xl bg-white p-6 shadow" data-testid="bar-model">
        {item.model === 'part_whole' ? (
          <div className="flex flex-col items-start gap-2">
            {bar(a + b, 'violet', 'Tất cả', unknown === 'whole')}
            <div className="flex gap-2">
              {barA}
              {barB}
            </div>
          </div>
        ) : (
          <div className="flex flex-wrap items-end justify-center gap-6">
            {barA}
            {barB}
            {unknown === 'difference' && bar(Math.abs(a - b), 'mint', 'Hơn/kém', true)}
          </div>
        )}
      </div>
      <PlacedNumberChoices placing={placing} />
    </ItemFrame>
  );
}
