// What a damaged registry is listed from at a start: the newest copy that
// holds it whole, but where its text was cut mid-way (a stop as it was
// written) what the cut text still holds is newer than any copy (a child
// added, renamed or given a picture since): each profile it holds whole, its
// id and name at least, comes from it, in its order. The copy supplies only
// what the cut lost: the other members of the profile the cut went through
// (the same child's, by id), the top-level members it cut (the active child,
// a later release's fields), and, where the cut went through the list, the
// children it does not hold, after those it holds (a child is added at the
// list's end, so they stood after the cut). A text that is JSON (damage of
// another kind) gives nothing: the copy stands for it whole.
import { isPlainObject } from '../records/fieldReaders';
import { parseJson } from '../records/readRecord';
import { cutRegistryOf, readProfile } from '../records/registryRecord';

/** A registry's text, and when the copy it came from, if it did, was taken. */
export interface RegistryFound {
  text: string | null;
  takenAtMs?: number;
}

/** A registry's value holding a list. */
const withList = (value: unknown): value is Record<string, unknown> & { profiles: unknown[] } =>
  isPlainObject(value) && Array.isArray(value.profiles);

/** The registry cut mid-text `stored` completed from a copy's registry read whole; undefined when it holds no list. */
function cutOverCopy(stored: string | null, copyText: string) {
  const cut = cutRegistryOf(stored);
  const copy = parseJson(copyText);
  if (cut === undefined || !withList(cut.value) || !withList(copy)) return undefined;
  const ofCopy = copy.profiles.map(readProfile).filter((p) => p !== undefined);
  const byId = new Map(ofCopy.map((p) => [p.id, p]));
  const held = cut.value.profiles
    .map((p) => readProfile(isPlainObject(p) ? { ...byId.get(String(p.id)), ...p } : p))
    .filter((p) => p !== undefined);
  const after = cut.listWhole ? [] : ofCopy.filter((p) => !held.some((h) => h.id === p.id));
  const profiles = [...held, ...after];
  const registry: Record<string, unknown> = { ...copy, ...cut.value, profiles };
  // An active child the list no longer shows (deleted since the copy) is none: the first is.
  if (!profiles.some((p) => p.id === registry.activeProfileId)) delete registry.activeProfileId;
  return { text: JSON.stringify(registry), listWhole: cut.listWhole };
}

/**
 * What the damaged registry `stored` is listed from, given the newest copy
 * holding it whole (`copy`, if any). A cut text that holds its whole list
 * lost no child: nothing of the children comes from the copy, so it carries
 * no copy's time, and is told as read whole (unreadableNotice.ts).
 */
export function registryToList(
  stored: string | null,
  copy: { text: string; takenAtMs: number } | undefined,
): RegistryFound {
  if (copy === undefined) return { text: stored };
  const pastCut = cutOverCopy(stored, copy.text);
  if (pastCut === undefined) return copy;
  return pastCut.listWhole
    ? { text: pastCut.text }
    : { text: pastCut.text, takenAtMs: copy.takenAtMs };
}
