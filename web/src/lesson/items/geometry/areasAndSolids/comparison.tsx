import type { ReactNode } from 'react';
import { VALUE_BUTTON } from '../../../kit/choiceButtonStyles';
import { formatDecimal } from '../../../kit/formatNumber';
import { OptionScreen, type OptionScreenProps } from '../../../kit/OptionScreen';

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
function valueLabel(comparison: boolean, unit: string) {
  return (value: string | number) =>
    comparison ? String(value) : `${formatDecimal(value)} ${unit}`;
}

/** Choices in a row of medium width. */
export const VALUE_ROW = 'max-w-md gap-3';

export interface MeasureScreenProps extends Pick<
  OptionScreenProps,
  'item' | 'lessonId' | 'stepIndex' | 'itemIndex' | 'onSolved' | 'exercise'
> {
  /** The choices are the signs of a comparison, not values. */
  comparison: boolean;
  /** The unit written after each value. */
  unit: string;
}

/** The screen of a figure's measure: its choices are values with a unit, or signs. */
export function MeasureScreen({ comparison, unit, ...props }: MeasureScreenProps) {
  return (
    <OptionScreen
      {...props}
      narrowQuestion
      rowClass={VALUE_ROW}
      buttonClass={VALUE_BUTTON}
      label={valueLabel(comparison, unit)}
    />
  );
}
