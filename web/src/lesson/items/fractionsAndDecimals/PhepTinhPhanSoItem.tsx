import { FRACTION_BUTTON } from '../../kit/choiceButtonStyles';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { FractionText } from './FractionText';

/** a op b = ? with two fractions; the choices are stacked fractions too. */
export function PhepTinhPhanSoItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <div className="flex items-center gap-4 text-3xl font-bold">
          <FractionText value={item.a} />
          <span>{textOf(item.op)}</span>
          <FractionText value={item.b} />
          <span>=</span>
          <span>?</span>
        </div>
      }
      buttonClass={FRACTION_BUTTON}
      label={(value) => <FractionText value={value} />}
    />
  );
}
