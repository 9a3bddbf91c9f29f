export interface ProgressBarProps {
  percent: number;
  label?: string;
  /** The work it follows failed: drawn in coral and said so to a screen reader. */
  failed?: boolean;
  /** Size and colour of the track, e.g. "h-3 w-full bg-gray-200". */
  trackClassName: string;
}

// A failed bar is coral as far as it got, on a pale coral track, so even one
// that failed before its first byte reads as failed. Only the width eases:
// the colour tells the outcome at once.
const FAILED_TRACK = { background: 'color-mix(in srgb, var(--color-coral) 22%, white)' };

/** A rounded track with a mint fill whose width follows the percentage. */
export function ProgressBar({ percent, label, failed = false, trackClassName }: ProgressBarProps) {
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuenow={percent}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuetext={failed ? 'Lỗi' : undefined}
      className={`overflow-hidden rounded-full ${trackClassName}`}
      style={failed ? FAILED_TRACK : undefined}
    >
      <div
        className={`h-full rounded-full transition-[width] ${failed ? 'bg-coral' : 'bg-mint'}`}
        style={{ width: `${percent}%` }}
      />
    </div>
  );
}
