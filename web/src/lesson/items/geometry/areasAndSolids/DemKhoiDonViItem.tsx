import type { ItemProps } from '../../../kit/itemProps';
import { finiteOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { useOptionChoices } from '../../../kit/useOptionChoices';
import { SUN_NUMBER_BUTTON } from '../../../kit/choiceButtonStyles';
import { VALUE_ROW } from './comparison';
import { UnitCubesFigure } from './UnitCubesFigure';

/** A block built of unit cubes: how many cubes? */
export function DemKhoiDonViItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useOptionChoices(item, onSolved);
  const [a, b, c] = [item.a, item.b, item.c].map((n) => finiteOf(n) ?? 0) as [
    number,
    number,
    number,
  ];
  return (
    <OptionScreen
      {...props}
      answer={answer}
      narrowQuestion
      exercise={<UnitCubesFigure a={a} b={b} c={c} />}
      rowClass={VALUE_ROW}
      buttonClass={SUN_NUMBER_BUTTON}
      label={String}
    />
  );
}
