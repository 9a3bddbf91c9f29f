// Where a member sits in a stored value, at any depth: the members a record
// read whole lacks (each then read as its default) are named by such paths,
// so each can be looked up in a copy of the record and added alone.
import { isPlainObject } from './fieldReaders';

/** One step into a stored value: a member's name, or the element of an array with that `id`. */
export type PathStep = string | { readonly id: string };
export type FieldPath = readonly PathStep[];

const elementId = (value: unknown): string | undefined =>
  isPlainObject(value) && typeof value.id === 'string' ? value.id : undefined;

/**
 * The members `read` holds that `stored` lacks, at every depth, by their
 * paths from where both start. An array's elements are matched by their
 * ids; elements without one lack nothing that a copy could give. Walked with
 * a list of its own: a stored member may nest deeper than the call stack.
 */
export function lackingPaths(read: unknown, stored: unknown): FieldPath[] {
  const lacking: FieldPath[] = [];
  const pending: [unknown, unknown, FieldPath][] = [[read, stored, []]];
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const [r, s, path] = next;
    // A member the reader kept as it was stored (one it does not know) lacks nothing.
    if (Object.is(r, s)) continue;
    if (isPlainObject(r) && isPlainObject(s)) {
      for (const [key, value] of Object.entries(r)) {
        if (Object.hasOwn(s, key)) pending.push([value, s[key], [...path, key]]);
        else lacking.push([...path, key]);
      }
    } else if (Array.isArray(r) && Array.isArray(s)) {
      s.forEach((element, i) => {
        const id = elementId(element);
        if (id !== undefined) pending.push([r[i], element, [...path, { id }]]);
      });
    }
  }
  return lacking;
}

/** The member `step` names in `value`; undefined where it holds none. */
function memberAt(value: unknown, step: PathStep): unknown {
  if (typeof step === 'string') {
    return isPlainObject(value) && Object.hasOwn(value, step) ? value[step] : undefined;
  }
  return Array.isArray(value) ? value.find((element) => elementId(element) === step.id) : undefined;
}

/** The value at `path` in `value`; undefined where it holds none. */
export const valueAt = (value: unknown, path: FieldPath): unknown =>
  path.reduce<unknown>((within, step) => memberAt(within, step), value);

/**
 * Sets the member at `path` (a member's name last) in `root`, in place;
 * false where `root` holds no object to set it in.
 */
export function setValueAt(root: unknown, path: FieldPath, value: unknown): boolean {
  const name = path.at(-1);
  const parent = valueAt(root, path.slice(0, -1));
  if (typeof name !== 'string' || !isPlainObject(parent)) return false;
  parent[name] = value;
  return true;
}
