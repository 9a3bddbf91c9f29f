import { useDroppable } from '@dnd-kit/core';
import type { CSSProperties, ReactNode } from 'react';
import { formatValue } from '../../kit/formatNumber';
import type { AnswerValue } from '../../types';
import { DIGIT_CELL, DigitCells } from './DigitRow';
import { chipTextSize } from './parseColumnPrompt';

export const DROP_SLOT_ID = 'drop-slot';

const SLOT_BORDER = 3;
const SLOT_FRAME =
  'flex items-center justify-center border-[3px] border-dashed border-sun font-bold whitespace-nowrap';

/** The droppable box every slot is: dashed, darker while a chip is over it. */
function SlotBox(props: { className: string; style: CSSProperties; children: ReactNode }) {
  const { setNodeRef, isOver } = useDroppable({ id: DROP_SLOT_ID });
  const background = isOver ? 'bg-paper-muted' : 'bg-paper';
  return (
    <div
      ref={setNodeRef}
      data-testid={DROP_SLOT_ID}
      className={`${props.className} ${SLOT_FRAME} ${background}`}
      style={props.style}
    >
      {props.children}
    </div>
  );
}

/** The plain empty box under a written prompt. */
export function DropSlot({ filled }: { filled: AnswerValue | null }) {
  const text = filled === null ? '' : formatValue(filled);
  return (
    <SlotBox
      className="min-h-20 min-w-20 rounded-2xl px-2"
      style={{ fontSize: chipTextSize(text, '1.875rem') }}
    >
      {text}
    </SlotBox>
  );
}

/** The box of a written division, showing the placed value unformatted. */
export function WrittenSlot({ filled, width }: { filled: AnswerValue | null; width: number }) {
  return (
    <SlotBox className="min-h-14 rounded-xl px-2" style={{ minWidth: width }}>
      {filled ?? ''}
    </SlotBox>
  );
}

/**
 * The box under a written column: the placed value's digits in `cells`
 * columns of the rows above, right-aligned; its border stands out beside
 * them, so its digits line up with theirs.
 */
export function ColumnSlot({ filled, cells }: { filled: AnswerValue | null; cells: number }) {
  return (
    <SlotBox
      className="min-h-14 rounded-xl"
      style={{ width: cells * DIGIT_CELL + 2 * SLOT_BORDER, marginRight: -SLOT_BORDER }}
    >
      {filled !== null && <DigitCells text={String(filled)} count={cells} />}
    </SlotBox>
  );
}
