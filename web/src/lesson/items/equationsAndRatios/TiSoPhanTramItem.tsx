import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { NumberPair } from '../../kit/ExerciseRow';
import { formatDecimal, formatPercent } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';

/** What percentage the first number is of the second. */
export function TiSoPhanTramItem(props: ItemProps<'ti_so_phan_tram'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <NumberPair left={formatDecimal(item.a)} joiner="và" word right={formatDecimal(item.b)} />
      }
      buttonClass={VALUE_BUTTON}
      label={formatPercent}
    />
  );
}
