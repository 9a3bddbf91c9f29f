import { DndContext } from '@dnd-kit/core';
import { choicesWithAnswer } from '../../kit/choices';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useDragSensors } from '../../kit/useDragSensors';
import { useShuffled } from '../../kit/useShuffled';
import { ChipRow, DRAG_INSTRUCTION } from '../dragAndDrop/DraggableChip';
import { DropSlot } from '../dragAndDrop/DropSlot';
import { useSlotAnswer } from '../dragAndDrop/useSlotAnswer';

/** An expression with a letter, its value told aloud: drag the expression's value into the slot. */
export function BieuThucChuItem(props: ItemProps) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const sensors = useDragSensors();
  const chips = useShuffled(() => choicesWithAnswer(item.options, item.answer));
  const { placed, onDragEnd } = useSlotAnswer(item.answer, cycle);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <p className="text-2xl font-bold tabular-nums">{`${textOf(item.expression)} = ?`}</p>
      <p className="text-sm opacity-70">{DRAG_INSTRUCTION}</p>
      <DndContext sensors={sensors} onDragEnd={onDragEnd}>
        <DropSlot filled={placed} />
        <ChipRow chips={chips} placed={placed} solved={cycle.solved} />
      </DndContext>
    </ItemFrame>
  );
}
