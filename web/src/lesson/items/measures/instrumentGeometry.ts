// Where the readings of the dial scale, the measuring jug and the thermometer
// are drawn. A maximum or span that is not above zero gives no marks and no
// level: the instrument is drawn empty.

export const DIAL_SWEEP = 320;

const usableSpan = (span: number) => Number.isFinite(span) && span > 0;

/** The needle's rotation clockwise from the top, or null when there is no scale. */
export function dialNeedleAngle(kg: number, maxKg: number): number | null {
  if (!usableSpan(maxKg) || !Number.isFinite(kg)) return null;
  return (kg / maxKg) * DIAL_SWEEP;
}

/**
 * The numbers 0 … maxKg of a dial of side s: offsets of their centres from the
 * dial's centre, in percent of the side.
 */
export function dialNumbers(maxKg: number): Array<{ n: number; left: number; top: number }> {
  if (!usableSpan(maxKg)) return [];
  const radiusPercent = 38; // (s / 2 − 0.12 s) / s × 100
  return Array.from({ length: Math.floor(maxKg) + 1 }, (_, n) => {
    const radians = (((n / maxKg) * DIAL_SWEEP - 90) * Math.PI) / 180;
    return { n, left: radiusPercent * Math.cos(radians), top: radiusPercent * Math.sin(radians) };
  });
}

/** How full an instrument is, in percent of its height, kept within 0 … 100. */
export function levelPercent(value: number, min: number, max: number): number | null {
  if (!usableSpan(max - min) || !Number.isFinite(value)) return null;
  return Math.min(100, Math.max(0, ((value - min) / (max - min)) * 100));
}

/** The jug's marks 0 … maxLit, each at its share of the height from the bottom. */
export function jugMarks(maxLit: number): Array<{ n: number; percent: number }> {
  if (!usableSpan(maxLit)) return [];
  return Array.from({ length: Math.floor(maxLit) + 1 }, (_, n) => ({
    n,
    percent: (n / maxLit) * 100,
  }));
}

export const THERMOMETER_INTERVALS = 5;

/**
 * Six evenly placed marks; their values are rounded to whole degrees (halves
 * upwards), so they match the column exactly only when the span divides by 5.
 */
export function thermometerMarks(
  minC: number,
  maxC: number,
): Array<{ value: number; percent: number }> {
  if (!usableSpan(maxC - minC) || !Number.isFinite(minC)) return [];
  return Array.from({ length: THERMOMETER_INTERVALS + 1 }, (_, i) => ({
    value: Math.floor(minC + ((maxC - minC) * i) / THERMOMETER_INTERVALS + 0.5),
    percent: (i / THERMOMETER_INTERVALS) * 100,
  }));
}
