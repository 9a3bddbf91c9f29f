import { themeColor } from '../../../styles/themeColors';
import { CLOCK_SIDE, clockHandAngles, clockNumbers, clockTicks } from './clockGeometry';

export interface AnalogClockProps {
  hour: number;
  minute?: number;
}

const C = CLOCK_SIDE / 2;
const INK = themeColor.ink;

/** A round clock face with its sixty ticks, twelve numbers and two hands. */
export function AnalogClock({ hour, minute = 0 }: AnalogClockProps) {
  const angles = clockHandAngles(hour, minute);
  return (
    <div
      className="shrink-0 rounded-full bg-white shadow-lg"
      style={{ width: CLOCK_SIDE, height: CLOCK_SIDE }}
      data-testid="analog-clock"
    >
      <svg viewBox={`0 0 ${CLOCK_SIDE} ${CLOCK_SIDE}`} width={CLOCK_SIDE} height={CLOCK_SIDE}>
        <circle cx={C} cy={C} r={C - 2.5} fill="white" stroke={INK} strokeWidth={5} />
        <ClockFace />
        <Hand
          testId="minute-hand"
          length={55}
          width={4}
          color={themeColor.coral}
          angle={angles.minute}
        />
        <Hand testId="hour-hand" length={40} width={6} color={INK} angle={angles.hour} />
        <circle cx={C} cy={C} r={6} fill={INK} />
      </svg>
    </div>
  );
}

interface HandProps {
  testId: string;
  length: number;
  width: number;
  color: string;
  /** Degrees clockwise from twelve. */
  angle: number;
}

/** A rounded hand from the centre, turned from twelve. */
function Hand({ testId, length, width, color, angle }: HandProps) {
  return (
    <line
      data-testid={testId}
      x1={C}
      y1={C}
      x2={C}
      y2={C - length}
      stroke={color}
      strokeWidth={width}
      strokeLinecap="round"
      transform={`rotate(${angle} ${C} ${C})`}
    />
  );
}

/** The sixty ticks as two paths (major and minor): one element each keeps the face cheap to draw. */
const TICK_PATHS = (() => {
  const path = (major: boolean) =>
    clockTicks()
      .filter((tick) => tick.major === major)
      .map(({ from, to }) => `M${from.x} ${from.y}L${to.x} ${to.y}`)
      .join('');
  return { major: path(true), minor: path(false) };
})();

function ClockFace() {
  return (
    <g>
      <path d={TICK_PATHS.minor} fill="none" stroke={INK} strokeWidth={1} opacity={0.4} />
      <path d={TICK_PATHS.major} fill="none" stroke={INK} strokeWidth={2.5} opacity={0.8} />
      {clockNumbers().map(({ label, x, y }) => (
        <text
          key={label}
          x={x}
          y={y}
          textAnchor="middle"
          dominantBaseline="central"
          fontSize={13}
          fontWeight="bold"
          fill={INK}
          opacity={0.8}
        >
          {label}
        </text>
      ))}
    </g>
  );
}
