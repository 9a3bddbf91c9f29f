import { ExerciseRow } from '../../kit/ExerciseRow';
import { VIOLET_NUMBER_BUTTON } from '../../kit/choiceButtonStyles';
import { formatValue, groupLongNumbers } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';

/** The value of a numeric expression. */
export function BieuThucItem(props: ItemProps<'bieu_thuc'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={<ExerciseRow>{`${groupLongNumbers(textOf(item.expression))} = ?`}</ExerciseRow>}
      buttonClass={VIOLET_NUMBER_BUTTON}
      label={formatValue}
    />
  );
}
