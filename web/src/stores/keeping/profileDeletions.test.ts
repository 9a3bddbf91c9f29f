import { recordingStorage, statesAfterEachChange } from '../../testing/recordingStorage';
import { createTestStores } from '../../testing/testStores';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../records/registryRecord';
import {
  DELETED_PROFILES_KEY,
  deletedProfiles,
  finishDeletions,
  noteDeletion,
} from './profileDeletions';
import { UNREADABLE_INFIX } from './recordAside';
import { readSeenDamage, SEEN_DAMAGE_KEY } from './seenDamage';
import { createStorageWatch } from './storageWatch';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const CHI = 'p-1765000200000-3';
const record = (state: object) => JSON.stringify({ state, version: 0 });
const registry = (...ids: string[]) =>
  JSON.stringify({
    profiles: ids.map((id) => ({ id, name: id, avatar: null, createdAt: '2026-01-01' })),
    activeProfileId: ids[0],
  });
const anProgress = profileScopedKey(PROGRESS_KEY, AN);
const binhProgress = profileScopedKey(PROGRESS_KEY, BINH);
const binhAside = `${binhProgress}${UNREADABLE_INFIX}2026-02-01T00:00:00.000Z`;

// Bình's deletion confirmed, the window stopped before her records went.
const STOPPED = {
  [DELETED_PROFILES_KEY]: record({ ids: [BINH] }),
  [PROFILES_KEY]: registry(AN),
  [anProgress]: record({ coins: 100, releaseInitialized: true }),
  [binhProgress]: record({ coins: 200, releaseInitialized: true }),
  [profileScopedKey(INVENTORY_KEY, BINH)]: record({ ownedItemIds: ['hat'] }),
  [binhAside]: '{cut',
  [SEEN_DAMAGE_KEY]: record({ seen: { [binhProgress]: [binhAside] } }),
};
const isBinhs = (key: string) => key.startsWith(`profile:${BINH}:`);

/** A start over `stored`: its deletions finished, with a watch of its own. */
function startOn(stored: Record<string, string>, full = false) {
  const { storage } = recordingStorage(stored);
  storage.full = full;
  const deps = { storage, watch: createStorageWatch() };
  return { storage, deps, finish: () => finishDeletions(deps) };
}
/** What storage holds after a start over `stored`. */
const afterStart = (stored: Record<string, string>) => {
  const next = startOn(stored);
  next.finish();
  return Object.fromEntries(next.storage.items);
};

test.each([
  ['stored without her', registry(AN)],
  ['still listing her (stopped before it was stored)', registry(AN, BINH)],
  ['cut', registry(AN).slice(0, 20)],
])(
  'the registry %s: her records and copies aside go; the note, at a start that finds nothing of hers and a registry without her',
  (_, text) => {
    const { storage, deps, finish } = startOn({ ...STOPPED, [PROFILES_KEY]: text });
    finish();
    const keys = [...storage.items.keys()];
    expect(keys.filter(isBinhs)).toEqual([]);
    expect(readSeenDamage(storage).has(binhProgress)).toBe(false);
    expect(storage.getItem(anProgress)).toBe(STOPPED[anProgress]);
    // Gone from disk only once the host confirms it.
    expect(keys).toContain(DELETED_PROFILES_KEY);

    // The registry's store writes it without her.
    const { profiles } = createTestStores({}, '2026-03-01', storage, deps.watch);
    expect(profiles.getState().profiles.map((p) => p.id)).toEqual([AN]);
    expect(afterStart(Object.fromEntries(storage.items))).not.toHaveProperty(DELETED_PROFILES_KEY);
  },
);

test('a stop at any step, or storage full: the next starts finish, and Bình is never listed', () => {
  const first = startOn(STOPPED);
  const left = statesAfterEachChange(first.storage);
  first.finish();
  expect(left.length).toBeGreaterThan(4);
  const full = startOn(STOPPED, true);
  full.finish();
  for (const stopped of [...left, Object.fromEntries(full.storage.items)]) {
    expect(
      createTestStores(stopped)
        .profiles.getState()
        .profiles.map((p) => p.id),
    ).toEqual([AN]);
    expect(afterStart(afterStart(stopped))).toEqual({
      [PROFILES_KEY]: STOPPED[PROFILES_KEY],
      [anProgress]: STOPPED[anProgress],
      [SEEN_DAMAGE_KEY]: record({ seen: {} }),
    });
  }
});

test("another deletion noted before the host confirmed Bình's records gone keeps her noted: what a stopped re-store sets back goes at the next start", () => {
  const chiProgress = profileScopedKey(PROGRESS_KEY, CHI);
  const { storage, deps, finish } = startOn({
    ...STOPPED,
    [PROFILES_KEY]: registry(AN, CHI),
    [chiProgress]: record({ coins: 300 }),
  });
  finish();
  expect(noteDeletion(deps, CHI)).toBe(true);
  expect(deletedProfiles(deps)).toEqual(new Set([BINH, CHI]));
  // The re-store sets a removed key back to remove it again, and is stopped in between.
  storage.setItem(binhProgress, STOPPED[binhProgress]!);
  expect(Object.keys(afterStart(Object.fromEntries(storage.items))).filter(isBinhs)).toEqual([]);
});

test('no deletion noted: nothing is touched', () => {
  const family = { ...STOPPED, [PROFILES_KEY]: registry(AN, BINH) };
  delete (family as Record<string, string>)[DELETED_PROFILES_KEY];
  const { storage, finish } = startOn(family);
  const before = new Map(storage.items);
  finish();
  expect(storage.items).toEqual(before);
});
