import { useDroppable } from '@dnd-kit/core';
import { formatValue } from '../../kit/formatNumber';
import type { AnswerValue } from '../../types';
import { chipTextSize } from './parseColumnPrompt';

export const DROP_SLOT_ID = 'drop-slot';

const SLOT_FRAME =
  'flex items-center justify-center border-[3px] border-dashed border-sun px-2 font-bold whitespace-nowrap';

function slotBackground(isOver: boolean): string {
  return isOver ? 'bg-paper-muted' : 'bg-paper';
}

/** The plain empty box under a written prompt. */
export function DropSlot({ filled }: { filled: AnswerValue | null }) {
  const { setNodeRef, isOver } = useDroppable({ id: DROP_SLOT_ID });
  const text = filled === null ? '' : formatValue(filled);
  return (
    <div
      ref={setNodeRef}
      data-testid={DROP_SLOT_ID}
      className={`min-h-20 min-w-20 rounded-2xl ${SLOT_FRAME} ${slotBackground(isOver)}`}
      style={{ fontSize: chipTextSize(text, '1.875rem') }}
    >
      {text}
    </div>
  );
}

/** The box of a written calculation, showing the placed value unformatted. */
export function WrittenSlot({ filled, width }: { filled: AnswerValue | null; width: number }) {
  const { setNodeRef, isOver } = useDroppable({ id: DROP_SLOT_ID });
  return (
    <div
      ref={setNodeRef}
      data-testid={DROP_SLOT_ID}
      className={`min-h-14 rounded-xl ${SLOT_FRAME} ${slotBackground(isOver)}`}
      style={{ minWidth: width }}
    >
      {filled ?? ''}
    </div>
  );
}
