import type { ReactNode } from 'react';
import { formatDecimal } from '../../../kit/formatNumber';

/** The two sides of a comparison with a faint "?" between them. */
export function ComparisonRow({ left, right }: { left: ReactNode; right: ReactNode }) {
  return (
    <div className="flex flex-wrap items-center justify-center gap-2">
      {left}
      <span className="text-4xl font-bold opacity-50">?</span>
      {right}
    </div>
  );
}

/** A given value on the right of a comparison, with its unit. */
export function GivenValue({ text, unit }: { text: string; unit: string }) {
  return (
    <span className="text-4xl font-bold whitespace-nowrap tabular-nums" data-testid="given-value">
      {`${formatDecimal(text)} ${unit}`}
    </span>
  );
}

/** A sign as written in a comparison; otherwise the value with its unit. */
export function valueLabel(comparison: boolean, unit: string) {
  return (value: string | number) =>
    comparison ? String(value) : `${formatDecimal(value)} ${unit}`;
}

/** Choices in a row of medium width. */
export const VALUE_ROW = 'max-w-md gap-3';
