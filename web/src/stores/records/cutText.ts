// What a JSON text cut short still holds whole. A text stopped mid-write
// (or cut by a failing disk) loses what follows the cut, not what precedes
// it: the values before the cut are read as they stand, and no value the
// cut went through is ever taken (a name cut in two reads as nothing, not as
// its first letters).
import { parseJson } from './readRecord';

/** What a cut text still holds. */
export interface WholePart {
  /** The text's value, each container the cut went through closed after its last whole member. */
  value: unknown;
  /** The steps to the innermost container the cut went through (a member's name, an element's index). */
  cutWithin: readonly (string | number)[];
}

interface Open {
  closer: '}' | ']';
  /** The member being read: its name in an object (once read), its index in an array. */
  at: string | number;
  /** In an object, whether a member's name comes next. */
  nameNext: boolean;
}

/** Where the text may end and still be read: after a whole value, or as a container opens. */
interface End {
  at: number;
  open: readonly Open[];
}

/** The index just past the string that opens at `start`; undefined when the text ends inside it. */
function stringEnd(text: string, start: number): number | undefined {
  for (let i = start + 1; i < text.length; i += 1) {
    if (text[i] === '\\') i += 1;
    else if (text[i] === '"') return i + 1;
  }
  return undefined;
}

const DELIMITER = /[\s,\]}]/;

/**
 * The part of `text` (a JSON text cut short) that is whole: the containers
 * the cut went through, down to `depth` of them, closed after their last
 * whole member; undefined when no part of it reads. A container deeper than
 * `depth` that the cut went through is left out with the member holding it.
 */
export function wholePartOf(text: string, depth: number): WholePart | undefined {
  const open: Open[] = [];
  let end: End | undefined;
  const endsHere = (at: number) => {
    if (open.length <= depth) end = { at, open: open.map((o) => ({ ...o })) };
  };
  const valueRead = (at: number) => {
    endsHere(at);
    if (open.length === 0) return true;
    const within = open.at(-1)!;
    if (typeof within.at === 'number') within.at += 1;
    return false;
  };
  for (let i = 0; i < text.length;) {
    const c = text[i]!;
    const within = open.at(-1);
    if (c === '{' || c === '[') {
      open.push(
        c === '{'
          ? { closer: '}', at: '', nameNext: true }
          : { closer: ']', at: 0, nameNext: false },
      );
      i += 1;
      endsHere(i);
    } else if (c === '}' || c === ']') {
      open.pop();
      i += 1;
      if (valueRead(i)) break;
    } else if (c === ',') {
      if (within?.closer === '}') within.nameNext = true;
      i += 1;
    } else if (c === ':' || /\s/.test(c)) {
      i += 1;
    } else if (c === '"') {
      const after = stringEnd(text, i);
      if (after === undefined) break;
      if (within?.nameNext) {
        const name = parseJson(text.slice(i, after));
        if (typeof name !== 'string') break;
        within.at = name;
        within.nameNext = false;
      } else if (valueRead(after)) {
        break;
      }
      i = after;
    } else {
      // A number or a literal is whole only once something follows it.
      let after = i + 1;
      while (after < text.length && !DELIMITER.test(text[after]!)) after += 1;
      if (after === text.length) break;
      i = after;
      if (valueRead(i)) break;
    }
  }
  if (end === undefined) return undefined;
  const closers = end.open
    .map((o) => o.closer)
    .reverse()
    .join('');
  const value = parseJson(text.slice(0, end.at) + closers);
  if (value === undefined) return undefined;
  return { value, cutWithin: end.open.slice(0, -1).map((o) => o.at) };
}
