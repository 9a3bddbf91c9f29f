import { DndContext } from '@dnd-kit/core';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { dragAccessibility } from '../../kit/dragKeyboard';
import { useDragSensors } from '../../kit/useDragSensors';
import { ChipRow, DRAG_INSTRUCTION } from '../dragAndDrop/DraggableChip';
import { DropSlot } from '../dragAndDrop/DropSlot';
import { useSlotAnswer } from '../dragAndDrop/useSlotAnswer';

/** An expression with a letter, its value told aloud: drag the expression's value into the slot. */
export function BieuThucChuItem(props: ItemProps<'bieu_thuc_chu'>) {
  const { item } = props;
  const sensors = useDragSensors();
  const { cycle, choices: chips, placed, onDragEnd } = useSlotAnswer(props);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <p className="text-2xl font-bold tabular-nums">{`${textOf(item.expression)} = ?`}</p>
      <p className="text-sm opacity-70">{DRAG_INSTRUCTION}</p>
      <DndContext sensors={sensors} accessibility={dragAccessibility} onDragEnd={onDragEnd}>
        <DropSlot filled={placed} />
        <ChipRow chips={chips} placed={placed} solved={cycle.solved} />
      </DndContext>
    </ItemFrame>
  );
}
