import { VIOLET_TEXT_BUTTON } from '../../kit/choiceButtonStyles';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { readNumber } from '../../kit/readNumber';
import { OptionScreen } from '../../kit/OptionScreen';
import type { ItemOf } from '../../types';
import { FractionEmojiRow, FractionIconRow, FractionPie, FractionStrip } from './fractionFigures';

/** The drawing of shaded parts of a whole; none without a whole number of parts. */
function PartsFigure({ item }: { item: ItemOf<'phan_so'> }) {
  const total = readNumber(item.total_parts);
  if (total === null || !Number.isInteger(total) || total < 1) return null;
  const parts = { total, shaded: readNumber(item.shaded_parts) ?? 0 };
  const iconShape = textOf(item.icon_shape);
  const imageHint = textOf(item.image_hint);
  if (item.shape === 'circle') return <FractionPie {...parts} />;
  if (item.shape === 'bar' && iconShape)
    return <FractionIconRow {...parts} iconShape={iconShape} />;
  if (item.shape === 'bar' && imageHint)
    return <FractionEmojiRow {...parts} imageHint={imageHint} />;
  return <FractionStrip {...parts} wide={item.shape === 'bar'} />;
}

/** Some equal parts of a whole are shaded: which fraction is it? */
export function PhanSoItem(props: ItemProps<'phan_so'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={<PartsFigure item={item} />}
      buttonClass={VIOLET_TEXT_BUTTON}
      label={String}
    />
  );
}
