/**
 * A number member as documents may hold it: a JSON number, or a text holding
 * only a number. Anything else, and a number that is not finite, reads as null,
 * so a drawing built from it can leave it out instead of drawing NaN.
 */
export function readNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value !== 'string' || value.trim() === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}
