import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { NumberPair } from '../../kit/ExerciseRow';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';

/** The ratio of two numbers, in lowest terms. */
export function TiSoItem(props: ItemProps<'ti_so'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <NumberPair left={formatDecimal(item.a)} joiner=":" right={formatDecimal(item.b)} />
      }
      buttonClass={VALUE_BUTTON}
      label={String}
    />
  );
}
