// The unreadable records the family has been told of and closed the notice
// for, kept across starts: per record key, a digest of each damaged text. A
// damaged text is found in place (the record not yet written over) or in its
// copy aside, and the same digest stands for it in both. Written whole when the
// parent taps "Đã hiểu"; without it (unreadable, or a refused write) the
// damage is told again at the next start.
import { isPlainObject } from './fieldReaders';
import type { KeyValueStorage, StoreDeps } from './storeDeps';
import { storeText } from './storeText';

export const SEEN_DAMAGE_KEY = 'quillamo-unreadable-seen';

/** Digests of damaged texts by the key of the record they were found in. */
export type SeenDamage = ReadonlyMap<string, ReadonlySet<string>>;

/** The text's length and a 53-bit hash of it: enough to tell one damaged text from another. */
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

/** What the stored record says was seen; nothing when it is missing or unreadable. */
export function readSeenDamage(storage: KeyValueStorage): SeenDamage {
  let record: unknown;
  try {
    record = JSON.parse(storage.getItem(SEEN_DAMAGE_KEY) ?? 'null');
  } catch {
    record = null;
  }
  const seen = new Map<string, Set<string>>();
  const byKey = isPlainObject(record) && isPlainObject(record.state) ? record.state.seen : null;
  if (!isPlainObject(byKey)) return seen;
  for (const [key, digests] of Object.entries(byKey)) {
    if (!Array.isArray(digests)) continue;
    seen.set(key, new Set(digests.filter((d): d is string => typeof d === 'string')));
  }
  return seen;
}

export const isSeen = (seen: SeenDamage, key: string, text: string): boolean =>
  seen.get(key)?.has(damageDigest(text)) ?? false;

/** Both lists together. */
export function joinSeen(a: SeenDamage, b: SeenDamage): SeenDamage {
  const joined = new Map<string, Set<string>>();
  for (const [key, digests] of [...a, ...b]) {
    joined.set(key, new Set([...(joined.get(key) ?? []), ...digests]));
  }
  return joined;
}

/** The damaged texts of `texts`, by record key, as seen. */
export function seenOf(texts: Iterable<readonly [key: string, text: string]>): SeenDamage {
  const seen = new Map<string, Set<string>>();
  for (const [key, text] of texts) {
    seen.set(key, (seen.get(key) ?? new Set()).add(damageDigest(text)));
  }
  return seen;
}

/** Writes the record whole; false when storage refused it. */
export function storeSeenDamage(deps: Pick<StoreDeps, 'storage' | 'watch'>, seen: SeenDamage) {
  const byKey = Object.fromEntries([...seen].map(([key, digests]) => [key, [...digests].sort()]));
  return storeText(deps, SEEN_DAMAGE_KEY, JSON.stringify({ state: { seen: byKey }, version: 0 }));
}
