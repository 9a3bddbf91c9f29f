import { ExerciseRow } from '../../kit/ExerciseRow';
import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';

/** a op b = ? with two decimals. */
export function PhepTinhThapPhanItem(props: ItemProps<'phep_tinh_thap_phan'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow>
          {`${formatDecimal(item.a)} ${textOf(item.op)} ${formatDecimal(item.b)} = ?`}
        </ExerciseRow>
      }
      buttonClass={VALUE_BUTTON}
      label={formatDecimal}
    />
  );
}
