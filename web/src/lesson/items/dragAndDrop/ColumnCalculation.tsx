import type { AnswerValue } from '../../types';
import { DIGIT_CELL, DigitRow } from './DigitRow';
import { ColumnSlot } from './DropSlot';
import type { ColumnPrompt } from './parseColumnPrompt';

/**
 * The calculation written in columns, the slot under the rule with the
 * answer's digits in the same columns. The rule and the slot reach as far
 * left as the longest choice, which may pass the operator (99999 + 1).
 */
export function ColumnCalculation({
  left,
  op,
  right,
  filled,
  longestChoice,
}: ColumnPrompt & { filled: AnswerValue | null; longestChoice: number }) {
  const w = Math.max(left.length, right.length);
  const cells = Math.max(w + 1, longestChoice);
  return (
    <div
      className="flex flex-col items-end text-3xl font-bold tabular-nums"
      data-testid="column-calculation"
    >
      <DigitRow text={left} width={w} prefix="" />
      <DigitRow text={right} width={w} prefix={op} />
      <div className="my-1 h-[3px] bg-ink" style={{ width: cells * DIGIT_CELL }} />
      <ColumnSlot filled={filled} cells={cells} />
    </div>
  );
}
