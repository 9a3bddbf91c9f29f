import type { AnswerValue } from '../../types';
import { DIGIT_CELL, DigitRow } from './DigitRow';
import { WrittenSlot } from './DropSlot';
import type { ColumnPrompt } from './parseColumnPrompt';

/** The calculation written in columns, the slot under the rule. */
export function ColumnCalculation({
  left,
  op,
  right,
  filled,
}: ColumnPrompt & { filled: AnswerValue | null }) {
  const w = Math.max(left.length, right.length);
  const width = (w + 1) * DIGIT_CELL;
  return (
    <div
      className="flex flex-col items-end text-3xl font-bold tabular-nums"
      data-testid="column-calculation"
    >
      <DigitRow text={left} width={w} prefix="" />
      <DigitRow text={right} width={w} prefix={op} />
      <div className="my-1 h-[3px] bg-ink" style={{ width }} />
      <WrittenSlot filled={filled} width={width} />
    </div>
  );
}
