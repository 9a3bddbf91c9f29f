import type { AnswerValue } from '../../types';
import { WrittenSlot } from './DropSlot';

const BOX_WIDTH = 64;

export interface LongDivisionLayoutProps {
  dividend: string;
  divisor: string;
  filled: AnswerValue | null;
}

/** A written division: the dividend with empty step boxes, the divisor and the slot. */
export function LongDivisionLayout({ dividend, divisor, filled }: LongDivisionLayoutProps) {
  const steps = Math.max(dividend.length - 1, 1);
  return (
    <div
      className="flex items-stretch gap-4 text-3xl font-bold tabular-nums"
      data-testid="long-division"
    >
      <div className="flex flex-col gap-1">
        <span>{dividend}</span>
        {Array.from({ length: steps }, (_, i) => (
          <div
            key={i}
            data-testid="division-step"
            className="border-2 border-dashed border-ink opacity-30"
            style={{ width: BOX_WIDTH, height: 26 }}
          />
        ))}
      </div>
      <div className="w-[3px] bg-ink" />
      <div className="flex flex-col">
        <span>{divisor}</span>
        <div className="my-1 h-[3px] bg-ink" style={{ width: BOX_WIDTH }} />
        <WrittenSlot filled={filled} width={BOX_WIDTH} />
      </div>
    </div>
  );
}
