import { useDroppable } from '@dnd-kit/core';
import { formatValue } from '../../kit/formatNumber';
import type { AnswerValue } from '../../types';
import { DIGIT_CELL, DigitCells } from './DigitRow';
import { chipTextSize } from './parseColumnPrompt';

export const DROP_SLOT_ID = 'drop-slot';

const SLOT_BORDER = 3;
const SLOT_FRAME =
  'flex items-center justify-center border-[3px] border-dashed border-sun font-bold whitespace-nowrap';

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
      className={`min-h-20 min-w-20 rounded-2xl px-2 ${SLOT_FRAME} ${slotBackground(isOver)}`}
      style={{ fontSize: chipTextSize(text, '1.875rem') }}
    >
      {text}
    </div>
  );
}

/** The box of a written division, showing the placed value unformatted. */
export function WrittenSlot({ filled, width }: { filled: AnswerValue | null; width: number }) {
  const { setNodeRef, isOver } = useDroppable({ id: DROP_SLOT_ID });
  return (
    <div
      ref={setNodeRef}
      data-testid={DROP_SLOT_ID}
      className={`min-h-14 rounded-xl px-2 ${SLOT_FRAME} ${slotBackground(isOver)}`}
      style={{ minWidth: width }}
    >
      {filled ?? ''}
    </div>
  );
}

/**
 * The box under a written column: the placed value's digits in `cells`
 * columns of the rows above, right-aligned; its border stands out beside
 * them, so its digits line up with theirs.
 */
export function ColumnSlot({ filled, cells }: { filled: AnswerValue | null; cells: number }) {
  const { setNodeRef, isOver } = useDroppable({ id: DROP_SLOT_ID });
  return (
    <div
      ref={setNodeRef}
      data-testid={DROP_SLOT_ID}
      className={`min-h-14 rounded-xl ${SLOT_FRAME} ${slotBackground(isOver)}`}
      style={{ width: cells * DIGIT_CELL + 2 * SLOT_BORDER, marginRight: -SLOT_BORDER }}
    >
      {filled !== null && <DigitCells text={String(filled)} count={cells} />}
    </div>
  );
}
