import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { FractionText } from './FractionText';

/** Simplify a fraction, bring two to one denominator, or say whether two are equal. */
export function BienDoiPhanSoItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  const b = textOf(item.b);
  return (
    <OptionScreen
      {...props}
      answer={answer}
      exercise={
        <div className="flex items-center gap-4">
          <FractionText value={item.a} />
          {b && (
            <>
              <span className="text-2xl font-semibold opacity-50">
                {item.mode === 'bang_nhau' ? 'so với' : 'và'}
              </span>
              <FractionText value={b} />
            </>
          )}
        </div>
      }
      buttonClass={VALUE_BUTTON}
      label={String}
    />
  );
}
