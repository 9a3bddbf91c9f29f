// Readers turn one stored value into a field of the right type, or undefined
// when it has the wrong type, so a damaged field falls back to its default
// instead of reaching a screen.
import { isFiniteNumber } from '../../lib/finite';

export type Reader<T> = (value: unknown) => T | undefined;
export type Readers<T> = { [K in keyof T]: Reader<T[K]> };

export const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export const text: Reader<string> = (v) => (typeof v === 'string' ? v : undefined);
export const bool: Reader<boolean> = (v) => (typeof v === 'boolean' ? v : undefined);
export const finite: Reader<number> = (v) => (isFiniteNumber(v) ? v : undefined);
export const nullableText: Reader<string | null> = (v) =>
  v === null || typeof v === 'string' ? v : undefined;

export const oneOf =
  <T>(allowed: readonly T[]): Reader<T> =>
  (v) =>
    allowed.includes(v as T) ? (v as T) : undefined;

/** An array with its unreadable entries left out. */
export const arrayOf =
  <T>(item: Reader<T>): Reader<T[]> =>
  (v) =>
    Array.isArray(v) ? v.map(item).filter((x): x is T => x !== undefined) : undefined;

/** A map with its unreadable entries left out. */
export const recordOf =
  <T>(item: Reader<T>): Reader<Record<string, T>> =>
  (v) => {
    if (!isPlainObject(v)) return undefined;
    const out: Record<string, T> = {};
    for (const [key, raw] of Object.entries(v)) {
      const value = item(raw);
      if (value !== undefined) out[key] = value;
    }
    return out;
  };

/**
 * An object whose unreadable or missing members take their defaults; members
 * it does not know (a later release's) stay, to be written again with it.
 */
export const objectOf =
  <T extends object>(readers: Readers<T>, defaults: T): Reader<T> =>
  (v) =>
    isPlainObject(v) ? { ...v, ...readFields(v, readers, defaults) } : undefined;

/** Fields of a stored object that this release does not read. */
export type UnknownFields = Readonly<Record<string, unknown>>;

/** The fields of `source` not among `known`: no damage, and written again with it. */
export const unknownFieldsOf = (source: Record<string, unknown>, known: object): UnknownFields =>
  Object.fromEntries(Object.entries(source).filter(([key]) => !Object.hasOwn(known, key)));

/** Every field of `defaults`, read from `source` where readable. */
export function readFields<T extends object>(
  source: Record<string, unknown>,
  readers: Readers<T>,
  defaults: T,
): T {
  const out = { ...defaults };
  for (const key of Object.keys(readers) as (keyof T)[]) {
    const value = readers[key](source[key as string]);
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/**
 * Whether a value read keeps everything of the stored one: members the
 * reader filled with defaults are fine, members it dropped or replaced are
 * not. Walked with a list of its own, not by recursion: a stored member may
 * nest deeper than the call stack reaches.
 */
export function keepsAllOf(read: unknown, stored: unknown): boolean {
  const pending: [unknown, unknown][] = [[read, stored]];
  for (let pair = pending.pop(); pair !== undefined; pair = pending.pop()) {
    const [r, s] = pair;
    if (Array.isArray(s)) {
      if (!Array.isArray(r) || r.length !== s.length) return false;
      s.forEach((value, i) => pending.push([r[i], value]));
    } else if (isPlainObject(s)) {
      if (!isPlainObject(r)) return false;
      for (const [k, value] of Object.entries(s)) pending.push([r[k], value]);
    } else if (!Object.is(r, s)) {
      return false;
    }
  }
  return true;
}
