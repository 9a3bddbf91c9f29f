// Beyond this many parts the cells would run off the screen; the ratio stays written below.
export const RATIO_BAR_MAX_PARTS = 100;

export interface RatioBarProps {
  parts: number | null;
  colour: string;
  label: string;
}

/** The parts of one number as a bar of equal cells, its name under it. */
export function RatioBar({ parts, colour, label }: RatioBarProps) {
  const drawn =
    parts !== null && Number.isInteger(parts) && parts >= 1 && parts <= RATIO_BAR_MAX_PARTS;
  return (
    <div className="flex flex-col items-center gap-1" data-testid="ratio-bar">
      {drawn && (
        <div className="flex h-12 overflow-hidden rounded-xl border-[3px] border-ink shadow">
          {Array.from({ length: parts }, (_, i) => (
            <div
              key={i}
              data-testid="ratio-cell"
              className={`w-11 shrink-0 ${i < parts - 1 ? 'border-r-2 border-ink' : ''}`}
              style={{ background: colour }}
            />
          ))}
        </div>
      )}
      <span className="max-w-40 text-center text-sm font-semibold">{label}</span>
    </div>
  );
}
