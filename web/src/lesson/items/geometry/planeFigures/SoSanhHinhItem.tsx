import type { ItemProps } from '../../../kit/itemProps';
import { textOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { ShapeFigure } from '../../../kit/ShapeFigure';
import { VIOLET_TEXT_BUTTON } from '../../../kit/choiceButtonStyles';

function ShapeBox({ id }: { id: string }) {
  return (
    <div className="flex h-28 w-28 items-center justify-center" data-testid="shape-box">
      <ShapeFigure id={id} />
    </div>
  );
}

/** Two plane figures side by side: the same or different in the asked property? */
export function SoSanhHinhItem(props: ItemProps<'so_sanh_hinh'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      narrowQuestion
      illustrationSide={180}
      exercise={
        <div className="flex items-center gap-10">
          <ShapeBox id={textOf(item.shape_a)} />
          <span className="text-4xl font-bold opacity-50">?</span>
          <ShapeBox id={textOf(item.shape_b)} />
        </div>
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={String}
    />
  );
}
