import { dialNeedleAngle, dialNumbers } from './instrumentGeometry';

export interface DialScaleProps {
  kg: number;
  maxKg: number;
  size?: number;
}

/** A round kitchen scale: the numbers 0 … maxKg over 320 degrees and a needle. */
export function DialScale({ kg, maxKg, size = 180 }: DialScaleProps) {
  const s = size;
  const r = s / 2 - 0.12 * s;
  const angle = dialNeedleAngle(kg, maxKg);
  return (
    <div
      className="relative shrink-0 rounded-full border-[5px] border-ink bg-white shadow-lg"
      style={{ width: s, height: s }}
      data-testid="dial-scale"
    >
      {dialNumbers(maxKg).map(({ n, left, top }) => (
        <span
          key={n}
          className="absolute -translate-x-1/2 -translate-y-1/2 font-bold opacity-70"
          style={{ left: `${50 + left}%`, top: `${50 + top}%`, fontSize: s >= 160 ? 12 : 10 }}
        >
          {n}
        </span>
      ))}
      {angle !== null && (
        <div
          data-testid="dial-needle"
          className="absolute rounded-full bg-coral"
          style={{
            width: 5,
            height: r - 0.06 * s,
            left: '50%',
            bottom: '50%',
            marginLeft: -2.5,
            transformOrigin: '50% 100%',
            transform: `rotate(${angle}deg)`,
          }}
        />
      )}
      <div className="absolute top-1/2 left-1/2 h-3.5 w-3.5 -translate-x-1/2 -translate-y-1/2 rounded-full bg-ink" />
      <span
        className="absolute left-1/2 -translate-x-1/2 font-bold opacity-70"
        style={{ bottom: '20%', fontSize: s >= 160 ? 12 : 10 }}
      >
        kg
      </span>
    </div>
  );
}
