import { ExerciseRow } from '../../kit/ExerciseRow';
import { FRACTION_BUTTON } from '../../kit/choiceButtonStyles';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { FractionText } from './FractionText';

/** a op b = ? with two fractions; the choices are stacked fractions too. */
export function PhepTinhPhanSoItem(props: ItemProps<'phep_tinh_phan_so'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow>
          <FractionText value={item.a} />
          <span>{textOf(item.op)}</span>
          <FractionText value={item.b} />
          <span>=</span>
          <span>?</span>
        </ExerciseRow>
      }
      buttonClass={FRACTION_BUTTON}
      label={(value) => <FractionText value={value} />}
    />
  );
}
