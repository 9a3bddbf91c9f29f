import { ExerciseRow } from '../../kit/ExerciseRow';
import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal, numberText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';

/** A percentage of a number: "20% của 1.500". */
export function GiaTriPhanTramItem(props: ItemProps<'gia_tri_phan_tram'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow>{`${numberText(item.percent)}% của ${formatDecimal(item.n)}`}</ExerciseRow>
      }
      buttonClass={VALUE_BUTTON}
      label={formatDecimal}
    />
  );
}
