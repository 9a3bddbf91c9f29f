import { DndContext, type DragEndEvent } from '@dnd-kit/core';
import { useState } from 'react';
import { choicesWithAnswer } from '../../kit/choices';
import { groupLongNumbers } from '../../kit/formatNumber';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useDragSensors } from '../../kit/useDragSensors';
import { useShuffled } from '../../kit/useShuffled';
import { useTimer } from '../../kit/useTimer';
import { WRONG_VALUE_SHOWN_MS } from '../../kit/usePlacedChoice';
import type { AnswerValue } from '../../types';
import { ColumnCalculation } from './ColumnCalculation';
import { DraggableChip } from './DraggableChip';
import { DROP_SLOT_ID, DropSlot } from './DropSlot';
import { LongDivisionLayout } from './LongDivisionLayout';
import { isWrittenOut, parseColumnPrompt } from './parseColumnPrompt';

/** Drag the result of the calculation into the empty box. */
export function DragNumberItem(props: ItemProps) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const sensors = useDragSensors();
  const chips = useShuffled(() => choicesWithAnswer(item.options, item.answer));
  const [placed, setPlaced] = useState<AnswerValue | null>(null);
  const clearSlot = useTimer();
  const prompt = String(item.prompt ?? '');
  const column = parseColumnPrompt(prompt);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (cycle.solved || over?.id !== DROP_SLOT_ID) return;
    const value = (active.data.current as { value: AnswerValue } | undefined)?.value;
    if (value === undefined) return;
    // A newer drop replaces the pending clear, so it can never empty a right answer.
    clearSlot.cancel();
    if (!cycle.judge(value === item.answer)) return;
    setPlaced(value);
    if (value !== item.answer) clearSlot.start(WRONG_VALUE_SHOWN_MS, () => setPlaced(null));
  };

  let exercise;
  if (isWrittenOut(column)) {
    exercise =
      column.op === ':' ? (
        <LongDivisionLayout dividend={column.left} divisor={column.right} filled={placed} />
      ) : (
        <ColumnCalculation {...column} filled={placed} />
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
      <DndContext sensors={sensors} onDragEnd={onDragEnd}>
        {exercise}
        <p className="text-sm opacity-70">Kéo số đúng vào ô trống nhé!</p>
        <div className="flex flex-wrap justify-center gap-3">
          {chips.map((value) => (
            <DraggableChip key={value} value={value} disabled={cycle.solved || value === placed} />
          ))}
        </div>
      </DndContext>
    </ItemFrame>
  );
}
