export interface ProgressBarProps {
  percent: number;
  label?: string;
  /** Size and colour of the track, e.g. "h-3 w-full bg-gray-200". */
  trackClassName: string;
}

/** A rounded track with a mint fill whose width follows the percentage. */
export function ProgressBar({ percent, label, trackClassName }: ProgressBarProps) {
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuenow={percent}
      aria-valuemin={0}
      aria-valuemax={100}
      className={`overflow-hidden rounded-full ${trackClassName}`}
    >
      <div
        className="h-full rounded-full bg-mint transition-all"
        style={{ width: `${percent}%` }}
      />
    </div>
  );
}
