import type { DragEndEvent } from '@dnd-kit/core';
import { useState } from 'react';
import type { AnswerCycle } from '../../kit/useAnswerCycle';
import { useTimer } from '../../kit/useTimer';
import type { AnswerValue } from '../../types';
import { DROP_SLOT_ID } from './DropSlot';

export const WRONG_VALUE_SHOWN_MS = 500;

/**
 * A chip dropped on the slot is the answer: judged, shown in the slot, and
 * taken out again 500 ms later when wrong. Drops beside the slot, or after
 * the item is solved, change nothing.
 */
export function useSlotAnswer(answer: AnswerValue | undefined, cycle: AnswerCycle) {
  const [placed, setPlaced] = useState<AnswerValue | null>(null);
  const clearSlot = useTimer();
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (cycle.solved || over?.id !== DROP_SLOT_ID) return;
    const value = (active.data.current as { value: AnswerValue } | undefined)?.value;
    if (value === undefined) return;
    // A newer drop replaces the pending clear, so it can never empty a right answer.
    clearSlot.cancel();
    if (!cycle.judge(value === answer)) return;
    setPlaced(value);
    if (value !== answer) clearSlot.start(WRONG_VALUE_SHOWN_MS, () => setPlaced(null));
  };
  return { placed, onDragEnd };
}
