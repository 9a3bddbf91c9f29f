// The clock is injected wherever "now" or "today" matters, so tests can fix it.
export interface Clock {
  now(): number;
}

export const systemClock: Clock = { now: () => Date.now() };

const pad = (n: number, width: number) => String(n).padStart(width, '0');

/** Local calendar date of the instant, as "YYYY-MM-DD". */
export function localDateString(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1, 2)}-${pad(d.getDate(), 2)}`;
}

function localMidnight(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(y ?? 0, (m ?? 1) - 1, d ?? 1).getTime();
}

/** Whole days between two local dates; rounding absorbs daylight-saving days. */
export function daysBetween(from: string, to: string): number {
  return Math.round((localMidnight(to) - localMidnight(from)) / 86_400_000);
}

const dmy = (d: Date) =>
  `${pad(d.getDate(), 2)}/${pad(d.getMonth() + 1, 2)}/${pad(d.getFullYear(), 4)}`;

/** Today's local date by the clock, as "dd/mm/yyyy". */
export function formatDateDmy(clock: Clock = systemClock): string {
  return dmy(new Date(clock.now()));
}

// Years a copy's name can carry that are worth telling: before 2000 no copy
// of ours was taken (the clock was wrong), past 9999 no name holds the year.
const SANE_YEARS = { first: 2000, last: 9999 };

/**
 * The local time and date of an instant, as "hh:mm, dd/mm/yyyy" (24-hour
 * clock); null for one no clock should show: no date at all (NaN, or past
 * what a Date holds) or a local year outside 2000 to 9999.
 */
export function formatTimeAndDateDmy(ms: number): string | null {
  const d = new Date(ms);
  const year = d.getFullYear();
  if (!(year >= SANE_YEARS.first && year <= SANE_YEARS.last)) return null;
  return `${pad(d.getHours(), 2)}:${pad(d.getMinutes(), 2)}, ${dmy(d)}`;
}
