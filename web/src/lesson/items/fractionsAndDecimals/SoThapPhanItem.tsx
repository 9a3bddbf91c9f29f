import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { ExerciseRow, NumberPair } from '../../kit/ExerciseRow';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';

/** Compare, round, read or write a decimal; decimals show with a comma, readings as written. */
export function SoThapPhanItem(props: ItemProps<'so_thap_phan'>) {
  const { item } = props;
  const b = textOf(item.b);
  let exercise = null;
  if (item.mode !== 'compare') exercise = <ExerciseRow>{formatDecimal(item.a)}</ExerciseRow>;
  else if (b)
    exercise = (
      <NumberPair left={formatDecimal(item.a)} joiner="và" word right={formatDecimal(b)} />
    );
  return (
    <OptionScreen {...props} exercise={exercise} buttonClass={VALUE_BUTTON} label={formatDecimal} />
  );
}
