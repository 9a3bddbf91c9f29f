// A stored record is {"state": {...}, "version": 0}. Reading it never throws:
// what cannot be used reads as the defaults, with what the read made of it.
import {
  isPlainObject,
  keepsAllOf,
  readFields,
  unknownFieldsOf,
  type Readers,
  type UnknownFields,
} from './fieldReaders';
import { lackingPaths, type FieldPath } from './fieldPaths';

/** What a read made of a stored record. */
export type RecordCondition = 'absent' | 'sound' | 'unreadable' | 'newer';

export const RECORD_VERSION = 0;

/**
 * The value of a stored text; undefined when it is no JSON, or holds what
 * could not be written again (a member nested deeper than the engine
 * writes): a store writes again all it reads.
 */
export function parseJson(textValue: string): unknown {
  try {
    const value: unknown = JSON.parse(textValue);
    JSON.stringify(value);
    return value;
  } catch {
    return undefined;
  }
}

/** The `state` of a stored `{"state": {...}}` record; undefined when it is absent or has none. */
export function storedState(textValue: string | null): Record<string, unknown> | undefined {
  const record = textValue === null ? undefined : parseJson(textValue);
  return isPlainObject(record) && isPlainObject(record.state) ? record.state : undefined;
}

export interface RecordRead<D> {
  data: D;
  condition: RecordCondition;
  /**
   * The members this release writes that the stored state lacks, at every
   * depth, by their paths in the state (they read as their defaults).
   */
  lacking: FieldPath[];
  /** The stored state's fields this release does not read: no damage, written again with it. */
  unknownFields: UnknownFields;
}

/**
 * The data fields of a stored record (the defaults where it cannot be used),
 * and what the read made of it. A text the readers fail on, for whatever
 * reason, is unreadable like any other damage: never taken for absent.
 */
export function readRecord<D extends object>(
  textValue: string | null,
  readers: Readers<D>,
  defaults: D,
): RecordRead<D> {
  const unusable = (condition: RecordCondition) => ({
    data: { ...defaults },
    condition,
    lacking: [],
    unknownFields: {},
  });
  if (textValue === null) return unusable('absent');
  try {
    const record = parseJson(textValue);
    if (!isPlainObject(record)) return unusable('unreadable');
    const { version, state } = record;
    if (typeof version === 'number' && version > RECORD_VERSION) return unusable('newer');
    if (!isPlainObject(state) || (version !== undefined && version !== RECORD_VERSION)) {
      return unusable('unreadable');
    }
    const data = readFields(state, readers, defaults);
    const fields = Object.keys(readers) as (keyof D & string)[];
    const whole = fields.every((key) => !(key in state) || keepsAllOf(data[key], state[key]));
    return {
      data,
      condition: whole ? 'sound' : 'unreadable',
      lacking: fields.flatMap((key) =>
        Object.hasOwn(state, key)
          ? lackingPaths(data[key], state[key]).map((path) => [key, ...path])
          : [[key]],
      ),
      unknownFields: unknownFieldsOf(state, readers),
    };
  } catch {
    return unusable('unreadable');
  }
}

/** The data fields of `state`: those of `defaults`, in their order. */
export const dataFields = <D extends object>(state: D, defaults: D): D =>
  Object.fromEntries(Object.keys(defaults).map((k) => [k, state[k as keyof D]])) as D;

/** The stored text of a record holding the data fields of `state` and the fields this release does not read. */
export const recordText = <D extends object>(
  state: D,
  defaults: D,
  unknownFields: UnknownFields = {},
): string =>
  JSON.stringify({
    state: { ...unknownFields, ...dataFields(state, defaults) },
    version: RECORD_VERSION,
  });
