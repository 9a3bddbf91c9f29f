import { levelPercent, thermometerMarks } from './instrumentGeometry';

export interface ThermometerProps {
  celsius: number;
  minC: number;
  maxC: number;
}

const BOX = { width: 90, height: 196 };
const TUBE = { width: 26, height: 170 };
const BULB = 52;
const TUBE_LEFT = (BOX.width - TUBE.width) / 2;

/** A tube with six labelled marks, its coral column and the bulb under it. */
export function Thermometer({ celsius, minC, maxC }: ThermometerProps) {
  const level = levelPercent(celsius, minC, maxC);
  const marks = thermometerMarks(minC, maxC);
  const tubeBox = { left: TUBE_LEFT, top: 0, ...TUBE };
  return (
    <div className="relative shrink-0" style={BOX} data-testid="thermometer">
      <div
        className="absolute overflow-hidden rounded-[13px] border-[3px] border-ink bg-white/60"
        style={tubeBox}
      >
        {level !== null && (
          <div
            data-testid="thermometer-column"
            className="absolute right-0 bottom-0 left-0 bg-coral"
            style={{ height: `${level}%` }}
          />
        )}
        {marks.map(({ percent }) => (
          <div
            key={percent}
            className="absolute right-0 left-0 h-0.5 bg-ink opacity-30"
            style={{ bottom: `calc(${percent}% - 1px)` }}
          />
        ))}
      </div>
      <div
        className="absolute rounded-full border-[3px] border-ink bg-coral"
        style={{ width: BULB, height: BULB, left: (BOX.width - BULB) / 2, top: TUBE.height - 26 }}
      />
      <div className="absolute" style={tubeBox}>
        {marks.map(({ value, percent }) => (
          // On the ground colour, so the lowest label stays readable where it meets the bulb.
          <span
            key={percent}
            data-testid="thermometer-mark"
            className="absolute translate-y-1/2 rounded bg-paper-muted text-[11px] leading-none font-bold whitespace-nowrap"
            style={{ left: 32, bottom: `${percent}%` }}
          >
            <span className="opacity-70">{`${value}°C`}</span>
          </span>
        ))}
      </div>
    </div>
  );
}
