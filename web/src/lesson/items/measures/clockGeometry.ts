// The clock face of 160 × 160 with its centre at (80, 80). Angles are degrees
// clockwise from twelve.

export const CLOCK_SIDE = 160;
const CENTRE = CLOCK_SIDE / 2;
const TICK_OUTER = 74;
const HOUR_TICK_INNER = 62;
const MINUTE_TICK_INNER = 68;
const NUMBER_RADIUS = 50;

export interface Point {
  x: number;
  y: number;
}

/** The point at `radius` from (cx, cy) in the direction `degrees` (0 to the right, clockwise). */
export function polar(cx: number, cy: number, radius: number, degrees: number): Point {
  const radians = (degrees * Math.PI) / 180;
  return { x: cx + radius * Math.cos(radians), y: cy + radius * Math.sin(radians) };
}

/** Rotations of the hands: the hour hand also moves on with the minutes. */
export function clockHandAngles(hour: number, minute = 0): { hour: number; minute: number } {
  const h = Number.isFinite(hour) ? ((hour % 12) + 12) % 12 : 0;
  const m = Number.isFinite(minute) ? minute : 0;
  return { hour: h * 30 + (m / 60) * 30, minute: m * 6 };
}

export interface Tick {
  from: Point;
  to: Point;
  major: boolean;
}

/** Sixty ticks, every fifth one longer; tick 0 at the top. */
export function clockTicks(): Tick[] {
  return Array.from({ length: 60 }, (_, t) => {
    const major = t % 5 === 0;
    const angle = t * 6 - 90;
    return {
      from: polar(CENTRE, CENTRE, TICK_OUTER, angle),
      to: polar(CENTRE, CENTRE, major ? HOUR_TICK_INNER : MINUTE_TICK_INNER, angle),
      major,
    };
  });
}

/** The numbers 12, 1, …, 11 around the face. */
export function clockNumbers(): Array<Point & { label: number }> {
  return Array.from({ length: 12 }, (_, t) => ({
    label: t === 0 ? 12 : t,
    ...polar(CENTRE, CENTRE, NUMBER_RADIUS, t * 30 - 90),
  }));
}
