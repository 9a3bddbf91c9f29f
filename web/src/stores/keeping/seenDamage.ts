// The findings of unreadable records the family has been told of and closed
// the notice for, kept across starts: per record key, the names of the copies
// kept aside that "Đã hiểu" acknowledged. Each finding has a copy of its own,
// so a damage found again is a new name, told again. A damaged record a later
// release holds is never kept aside: its text stays in place, acknowledged by
// an entry of its own (its key and a digest of that text), so it is told once
// while the same text stays. The earlier release kept a digest of each damaged
// text instead: such an entry still stands for the copies whose text it
// matches, until it is turned into their names. Written whole when the parent
// taps "Đã hiểu"; without it (unreadable, or a refused write) the findings are
// told again at the next start.
import { isPlainObject } from '../records/fieldReaders';
import { storedState } from '../records/readRecord';
import type { KeyValueStorage, StoreDeps } from './storeDeps';
import { storeText } from './storeText';

export const SEEN_DAMAGE_KEY = 'quillamo-unreadable-seen';

/** A copy kept aside: the key of its record, its own key (its name) and its text. */
export interface AsideCopy {
  key: string;
  name: string;
  text: string;
}

/** The acknowledged entries by record key: names of copies aside, or the earlier release's digests. */
export type SeenDamage = ReadonlyMap<string, ReadonlySet<string>>;

/** The earlier release's entry for a damaged text: its length and a 53-bit hash of it. */
export function damageDigest(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 2654435761);
    h2 = Math.imul(h2 ^ c, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  const hash = 4294967296 * (2097151 & h2) + (h1 >>> 0);
  return `${text.length.toString(36)}-${hash.toString(36)}`;
}

// A name holds its record's key and ":unreadable:"; a digest never holds ":".
const isDigest = (entry: string): boolean => !entry.includes(':');

/** The entry of the damaged `text` left in place under its record `key`. */
export const inPlaceEntry = (key: string, text: string): string =>
  `${key}:in-place:${damageDigest(text)}`;

/** Whether a digest among `entries` matches the copy's text, or that text less the space a stopped re-store may leave. */
const digestMatches = (entries: ReadonlySet<string>, text: string): boolean =>
  entries.has(damageDigest(text)) ||
  (text.endsWith(' ') && entries.has(damageDigest(text.slice(0, -1))));

/** What the stored record says was seen; nothing when it is missing or unreadable. */
export function readSeenDamage(storage: KeyValueStorage): SeenDamage {
  const seen = new Map<string, Set<string>>();
  const byKey = storedState(storage.getItem(SEEN_DAMAGE_KEY))?.seen;
  if (!isPlainObject(byKey)) return seen;
  for (const [key, entries] of Object.entries(byKey)) {
    if (!Array.isArray(entries)) continue;
    seen.set(key, new Set(entries.filter((e): e is string => typeof e === 'string')));
  }
  return seen;
}

export function isSeen(seen: SeenDamage, copy: AsideCopy): boolean {
  const entries = seen.get(copy.key);
  return entries !== undefined && (entries.has(copy.name) || digestMatches(entries, copy.text));
}

export const holdsDigests = (seen: SeenDamage): boolean =>
  [...seen.values()].some((entries) => [...entries].some(isDigest));

/** The copies' names by record key. */
export function namesOf(copies: Iterable<AsideCopy>): SeenDamage {
  const seen = new Map<string, Set<string>>();
  for (const { key, name } of copies) seen.set(key, (seen.get(key) ?? new Set()).add(name));
  return seen;
}

/** `seen` with each digest turned into the names of the copies (of `copies`) it matches. */
export const digestsAsNames = (seen: SeenDamage, copies: readonly AsideCopy[]): SeenDamage =>
  joinSeen(
    new Map([...seen].map(([key, entries]) => [key, [...entries].filter((e) => !isDigest(e))])),
    namesOf(copies.filter((copy) => isSeen(seen, copy))),
  );

/** Both lists together. */
export function joinSeen(
  a: ReadonlyMap<string, Iterable<string>>,
  b: ReadonlyMap<string, Iterable<string>>,
): SeenDamage {
  const joined = new Map<string, Set<string>>();
  for (const [key, entries] of [...a, ...b]) {
    joined.set(key, new Set([...(joined.get(key) ?? []), ...entries]));
  }
  return joined;
}

/** Writes the record whole; false when storage refused it. */
export function storeSeenDamage(deps: Pick<StoreDeps, 'storage' | 'watch'>, seen: SeenDamage) {
  const byKey = Object.fromEntries(
    [...seen].filter(([, entries]) => entries.size > 0).map(([key, e]) => [key, [...e].sort()]),
  );
  return storeText(deps, SEEN_DAMAGE_KEY, JSON.stringify({ state: { seen: byKey }, version: 0 }));
}

/** Drops the entries of the records `gone` says are gone (a deleted child's); false when storage refused it. */
export function forgetSeenDamage(
  deps: Pick<StoreDeps, 'storage' | 'watch'>,
  gone: (key: string) => boolean,
): boolean {
  const seen = readSeenDamage(deps.storage);
  if (![...seen.keys()].some(gone)) return true;
  return storeSeenDamage(deps, new Map([...seen].filter(([key]) => !gone(key))));
}
