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
      style={{ ...dragStyle(transform, isDragging), fontSize: chipTextSize(text, '1.5rem') }}
      className="min-h-16 min-w-16 rounded-2xl bg-white px-2 font-bold whitespace-nowrap shadow disabled:opacity-40"
    >
      {text}
    </button>
  );
}
