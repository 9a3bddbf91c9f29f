import type { DragEndEvent } from '@dnd-kit/core';
import type { ItemProps } from '../../kit/itemProps';
import type { ChoiceMembers } from '../../kit/useChoiceItem';
import { usePlacedChoice } from '../../kit/usePlacedChoice';
import type { AnswerValue } from '../../types';
import { DROP_SLOT_ID } from './DropSlot';

/**
 * The chips of an item and its slot: a chip released over the slot is placed
 * and judged; released beside it, or after the item is solved, it changes nothing.
 */
export function useSlotAnswer({
  item,
  onSolved,
}: {
  item: ChoiceMembers;
  onSolved: ItemProps['onSolved'];
}) {
  const answer = usePlacedChoice(item, onSolved);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (answer.cycle.solved || over?.id !== DROP_SLOT_ID) return;
    const value = (active.data.current as { value: AnswerValue } | undefined)?.value;
    if (value !== undefined) answer.place(value);
  };
  return { ...answer, onDragEnd };
}
