import { jugMarks, levelPercent } from './instrumentGeometry';

export interface MeasuringJugProps {
  lit: number;
  maxLit: number;
}

/** A glass jug with a mark for every whole litre and the liquid to its level. */
export function MeasuringJug({ lit, maxLit }: MeasuringJugProps) {
  const level = levelPercent(lit, 0, maxLit);
  return (
    <div className="relative shrink-0" style={{ width: 90, height: 200, marginRight: 28 }}>
      <div
        className="relative h-full w-full overflow-hidden rounded-t-md rounded-b-3xl border-4 border-ink bg-white/50 shadow-lg"
        data-testid="measuring-jug"
      >
        {level !== null && (
          <div
            data-testid="jug-liquid"
            className="absolute right-0 bottom-0 left-0 bg-sky transition-[height] duration-500"
            style={{ height: `${level}%` }}
          />
        )}
        {jugMarks(maxLit).map(({ n, percent }) => (
          <div
            key={n}
            className="absolute right-0 left-0 h-0.5 bg-ink opacity-35"
            style={{ bottom: `calc(${percent}% - 1px)` }}
          />
        ))}
      </div>
      {/* Inside the glass's border, so each number sits level with its line. */}
      <div className="absolute inset-1">
        {jugMarks(maxLit).map(({ n, percent }) => (
          <span
            key={n}
            className="absolute translate-y-1/2 text-[10px] leading-none font-bold opacity-70"
            style={{ right: -32, bottom: `${percent}%` }}
          >
            {n}
          </span>
        ))}
      </div>
    </div>
  );
}
