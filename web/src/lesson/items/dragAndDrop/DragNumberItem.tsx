import { DndContext } from '@dnd-kit/core';
import { groupLongNumbers } from '../../kit/formatNumber';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { dragAccessibility } from '../../kit/dragKeyboard';
import { useDragSensors } from '../../kit/useDragSensors';
import { ColumnCalculation } from './ColumnCalculation';
import { ChipRow, DRAG_INSTRUCTION } from './DraggableChip';
import { DropSlot } from './DropSlot';
import { LongDivisionLayout } from './LongDivisionLayout';
import { isWrittenOut, parseColumnPrompt } from './parseColumnPrompt';
import { useSlotAnswer } from './useSlotAnswer';

/** Drag the result of the calculation into the empty box. */
export function DragNumberItem(props: ItemProps<'drag_number'>) {
  const { item } = props;
  const sensors = useDragSensors();
  const { cycle, choices: chips, placed, onDragEnd } = useSlotAnswer(props);
  const prompt = String(item.prompt ?? '');
  const column = parseColumnPrompt(prompt);

  let exercise;
  if (isWrittenOut(column)) {
    exercise =
      column.op === ':' ? (
        <LongDivisionLayout dividend={column.left} divisor={column.right} filled={placed} />
      ) : (
        <ColumnCalculation
          {...column}
          filled={placed}
          longestChoice={Math.max(...chips.map((chip) => String(chip).length))}
        />
      );
  } else {
    exercise = (
      <div className="flex flex-wrap items-center justify-center gap-3">
        <span className="text-2xl font-bold">{groupLongNumbers(prompt)}</span>
        <DropSlot filled={placed} />
      </div>
    );
  }

  return (
    <ItemFrame {...props} state={cycle.state}>
      <DndContext sensors={sensors} accessibility={dragAccessibility} onDragEnd={onDragEnd}>
        {exercise}
        <p className="text-sm opacity-70">{DRAG_INSTRUCTION}</p>
        <ChipRow chips={chips} placed={placed} solved={cycle.solved} />
      </DndContext>
    </ItemFrame>
  );
}
