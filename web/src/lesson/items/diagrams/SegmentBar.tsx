import { themeTextFill, type ThemeHue } from '../../../styles/themeColors';
import { formatValue } from '../../kit/formatNumber';
import type { AnswerValue } from '../../types';
import { segmentBarWidth } from './diagramGeometry';

export interface SegmentBarProps {
  value: number;
  maxValue: number;
  hue: ThemeHue;
  label: string;
  /** A hidden bar shows "?" or the value the child placed in it. */
  hidden: boolean;
  chosen: AnswerValue | null;
}

/** One bar of the bar model with its value written on it and its label under it. */
export function SegmentBar({ value, maxValue, hue, label, hidden, chosen }: SegmentBarProps) {
  return (
    <div className="flex flex-col items-center gap-1">
      <div
        data-testid="segment-bar"
        data-hidden={hidden}
        className={`flex h-14 items-center justify-center rounded-xl text-xl font-bold ${hidden ? 'border-[3px] border-dashed border-sun bg-paper-muted text-ink' : ''}`}
        style={{
          width: segmentBarWidth(value, maxValue),
          ...(hidden ? undefined : themeTextFill[hue]),
        }}
      >
        {hidden ? (chosen === null ? '?' : formatValue(chosen)) : formatValue(value)}
      </div>
      <span className="max-w-32 text-center text-sm font-semibold">{label}</span>
    </div>
  );
}
