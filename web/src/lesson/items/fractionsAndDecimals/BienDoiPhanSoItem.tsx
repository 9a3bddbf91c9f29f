import { ExerciseRow, Faint } from '../../kit/ExerciseRow';
import { VALUE_BUTTON } from '../../kit/choiceButtonStyles';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';
import { FractionText } from './FractionText';

/** Simplify a fraction, bring two to one denominator, or say whether two are equal. */
export function BienDoiPhanSoItem(props: ItemProps<'bien_doi_phan_so'>) {
  const { item } = props;
  const b = textOf(item.b);
  return (
    <OptionScreen
      {...props}
      exercise={
        <ExerciseRow>
          <FractionText value={item.a} />
          {b && (
            <>
              <Faint word>{item.mode === 'bang_nhau' ? 'so với' : 'và'}</Faint>
              <FractionText value={b} />
            </>
          )}
        </ExerciseRow>
      }
      buttonClass={VALUE_BUTTON}
      label={String}
    />
  );
}
