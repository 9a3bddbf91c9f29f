import { useDraggable } from '@dnd-kit/core';
import { dragStyle } from '../../kit/dragStyle';
import { formatValue } from '../../kit/formatNumber';
import type { AnswerValue } from '../../types';
import { chipTextSize } from './parseColumnPrompt';

/** A number to drag into the slot; carries its value as drag data. */
export function DraggableChip({ value, disabled }: { value: AnswerValue; disabled: boolean }) {
  const { attributes, listeners, setNodeRef, transform, isDragging } = useDraggable({
    id: `chip-${value}`,
    data: { value },
    disabled,
  });
  const text = formatValue(value);
  return (
    <button
      type="button"
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      disabled={disabled}
      data-value={String(value)}
      style={{ ...dragStyle(transform, isDragging), fontSize: chipTextSize(text, '1.5rem') }}
      className="min-h-16 min-w-16 rounded-2xl bg-white px-2 font-bold whitespace-nowrap shadow disabled:opacity-40"
    >
      {text}
    </button>
  );
}

export const DRAG_INSTRUCTION = 'Kéo số đúng vào ô trống nhé!';

/** The chips to drag: one is disabled while its value is in the slot, all once the item is solved. */
export function ChipRow(props: {
  chips: readonly AnswerValue[];
  placed: AnswerValue | null;
  solved: boolean;
}) {
  return (
    <div className="flex flex-wrap justify-center gap-3">
      {props.chips.map((value) => (
        <DraggableChip
          key={value}
          value={value}
          disabled={props.solved || value === props.placed}
        />
      ))}
    </div>
  );
}
