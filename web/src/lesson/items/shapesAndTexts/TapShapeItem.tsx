import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ShapeChoices } from './ShapeChoices';

/** Drawings of shapes as the choices; the child taps the one named. */
export function TapShapeItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <ShapeChoices choices={choices} disabled={cycle.solved} onPick={pick} sizeClass="h-32 w-32" />
    </ItemFrame>
  );
}
