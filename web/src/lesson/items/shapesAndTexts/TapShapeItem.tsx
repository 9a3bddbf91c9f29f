import { ChoiceButton } from '../../kit/ChoiceButton';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { ShapeFigure } from '../../kit/ShapeFigure';
import { useChoiceItem } from '../../kit/useChoiceItem';

/** Drawings of shapes as the choices; the child taps the one named. */
export function TapShapeItem(props: ItemProps) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap justify-center gap-6">
        {choices.map((id) => (
          <ChoiceButton
            key={id}
            value={id}
            disabled={cycle.solved}
            onClick={() => pick(id)}
            className="h-32 w-32 border-[3px] border-[var(--color-violet)]"
          >
            <ShapeFigure id={String(id)} />
          </ChoiceButton>
        ))}
      </div>
    </ItemFrame>
  );
}
