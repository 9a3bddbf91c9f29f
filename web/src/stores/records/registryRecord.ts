// The registry's record: who the learners are and which one is active, and
// the keys every child's records are stored under.
import { wholePartOf } from './cutText';
import { lackingPaths, type FieldPath } from './fieldPaths';
import { isPlainObject, keepsAllOf, unknownFieldsOf, type UnknownFields } from './fieldReaders';
import { parseJson, storedState, type RecordCondition } from './readRecord';

export const PROFILES_KEY = 'quillamo-profiles-raw';
export const PROGRESS_KEY = 'quillamo-lop1-progress';
export const INVENTORY_KEY = 'quillamo-lop1-inventory';
export const MAX_PROFILES = 4;

export interface ProfileRecord {
  id: string;
  name: string;
  avatar: string | null;
  createdAt: string;
}

export interface ProfileRegistry {
  profiles: ProfileRecord[];
  activeProfileId: string;
}

const PROFILE_KEY_PREFIX = 'profile:';

export const profileScopedKey = (name: string, profileId: string): string =>
  `${PROFILE_KEY_PREFIX}${profileId}:${name}`;

/** What the records of one profile share: a later release's record makes all of them read-only. */
export const profileScope = (profileId: string): string => profileScopedKey('', profileId);

export const isProfileScope = (scope: string): boolean => scope.startsWith(PROFILE_KEY_PREFIX);

/** The profile and the record's name in a per-profile key; null for any other key. */
export function profileKeyParts(key: string): { profileId: string; name: string } | null {
  if (!isProfileScope(key)) return null;
  const end = key.indexOf(':', PROFILE_KEY_PREFIX.length);
  if (end <= PROFILE_KEY_PREFIX.length) return null;
  return { profileId: key.slice(PROFILE_KEY_PREFIX.length, end), name: key.slice(end + 1) };
}

export function readProfile(value: unknown): ProfileRecord | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string') return undefined;
  return {
    // Fields a later release added stay with the profile when it is written again.
    ...value,
    id: value.id,
    name: typeof value.name === 'string' ? value.name : '',
    avatar: typeof value.avatar === 'string' ? value.avatar : null,
    createdAt: typeof value.createdAt === 'string' ? value.createdAt : '',
  };
}

/** `profiles` with each child once, at her first entry in their order. */
function eachChildOnce(profiles: readonly ProfileRecord[]): ProfileRecord[] {
  const byId = new Map<string, ProfileRecord>();
  for (const profile of profiles) if (!byId.has(profile.id)) byId.set(profile.id, profile);
  return [...byId.values()];
}

export type { UnknownFields } from './fieldReaders';

/** Where the registry's text was cut: inside its list, or inside one child's profile. */
const CUT_DEPTH = 3;

/** What a registry cut mid-text still holds whole. */
export interface CutRegistry {
  /**
   * Its top-level members held whole, and its list with each profile held
   * whole; the profile the cut went through only where its id and name are
   * whole (a cut name, or none, would show a child as another), with its
   * other members as far as they are whole.
   */
  value: Record<string, unknown>;
  /** Whether it holds its list whole, the cut after it: no child of it was lost. */
  listWhole: boolean;
}

function wholeOfCutRegistry(textValue: string): CutRegistry | undefined {
  const cut = wholePartOf(textValue, CUT_DEPTH);
  if (cut === undefined || !isPlainObject(cut.value)) return undefined;
  const [member, index] = cut.cutWithin;
  const raw = { ...cut.value };
  if (member !== undefined && member !== 'profiles') delete raw[member];
  const { profiles } = raw;
  if (member === 'profiles' && typeof index === 'number' && Array.isArray(profiles)) {
    const last = profiles[index] as unknown;
    const named =
      isPlainObject(last) && typeof last.id === 'string' && typeof last.name === 'string';
    if (!named) raw.profiles = profiles.slice(0, index);
  }
  return { value: raw, listWhole: member !== 'profiles' && Array.isArray(raw.profiles) };
}

/**
 * What of a stored registry reads as a text cut mid-way; undefined for one
 * that is JSON (damage of another kind), or of which nothing reads.
 */
export function cutRegistryOf(textValue: string | null): CutRegistry | undefined {
  if (textValue === null || parseJson(textValue) !== undefined) return undefined;
  return wholeOfCutRegistry(textValue);
}

/**
 * The stored registry (undefined when it is absent, unreadable or empty),
 * listing each child once, whether it was read whole, the members it lacks
 * at every depth (by their paths) and the top-level fields it does not
 * know, which are no damage and go with it when it is written again. A text
 * cut mid-way reads as what it still holds whole.
 */
export function parseRegistry(textValue: string | null): {
  registry: ProfileRegistry | undefined;
  condition: RecordCondition;
  lacking: readonly FieldPath[];
  unknownFields: UnknownFields;
} {
  const unreadable = {
    registry: undefined,
    condition: 'unreadable',
    lacking: [],
    unknownFields: {},
  } as const;
  if (textValue === null) return { ...unreadable, condition: 'absent' };
  try {
    const parsed = parseJson(textValue);
    const raw = parsed === undefined ? wholeOfCutRegistry(textValue)?.value : parsed;
    if (!isPlainObject(raw) || !Array.isArray(raw.profiles)) return unreadable;
    // Two rows of one child would show her twice and delete her with either:
    // a list naming her twice keeps fewer entries than it stores, so it is
    // not read whole, and is mended as any damaged list is.
    const profiles = eachChildOnce(raw.profiles.map(readProfile).filter((p) => p !== undefined));
    if (profiles.length === 0) return unreadable;
    const activeProfileId =
      typeof raw.activeProfileId === 'string' ? raw.activeProfileId : profiles[0]!.id;
    const registry = { profiles, activeProfileId };
    const unknownFields = unknownFieldsOf(raw, registry);
    const known = Object.fromEntries(Object.entries(raw).filter(([key]) => key in registry));
    const whole = parsed !== undefined && keepsAllOf(registry, known);
    // Which child was picked last is no child's data, and a copy's may name
    // a child deleted since: a registry lacking it opens on the first child.
    const lacking = lackingPaths(registry, known).filter(
      (path) => path.length > 1 || path[0] !== 'activeProfileId',
    );
    return { registry, condition: whole ? 'sound' : 'unreadable', lacking, unknownFields };
  } catch {
    // A text the reader fails on is damage like any other.
    return unreadable;
  }
}

/**
 * Name and picture of a child from a progress record (the single-child era's
 * unprefixed one, or a profile's); `fallbackName` where it names no one.
 */
export function readLegacyChildIdentity(
  textValue: string | null,
  fallbackName = 'Bé 1',
): {
  name: string;
  avatar: string | null;
} {
  const fields = storedState(textValue) ?? {};
  const name =
    typeof fields.childName === 'string' && fields.childName.trim() !== ''
      ? fields.childName
      : fallbackName;
  const avatar = typeof fields.childAvatar === 'string' ? fields.childAvatar : null;
  return { name, avatar };
}
