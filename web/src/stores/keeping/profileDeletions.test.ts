import { recordingStorage, statesAfterEachChange } from '../../testing/recordingStorage';
import { createTestStores } from '../../testing/testStores';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../records/registryRecord';
import { DELETED_PROFILES_KEY, finishDeletions } from './profileDeletions';
import { UNREADABLE_INFIX } from './recordAside';
import { readSeenDamage, SEEN_DAMAGE_KEY } from './seenDamage';
import { createStorageWatch } from './storageWatch';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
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

function startOn(stored: Record<string, string>, full = false) {
  const { storage } = recordingStorage(stored);
  storage.full = full;
  const deps = { storage, watch: createStorageWatch() };
  return { storage, deps, finish: () => finishDeletions(deps) };
}

test.each([
  ['stored without her', registry(AN), false],
  ['still listing her (stopped before it was stored)', registry(AN, BINH), true],
  ['cut', registry(AN).slice(0, 20), true],
])(
  'the registry %s: her records and copies aside go, the note only once a registry read whole lists her no more',
  (_, text, noteKept) => {
    const { storage, deps, finish } = startOn({ ...STOPPED, [PROFILES_KEY]: text });
    finish();
    const keys = [...storage.items.keys()];
    expect(keys.filter(isBinhs)).toEqual([]);
    expect(readSeenDamage(storage).has(binhProgress)).toBe(false);
    expect(storage.getItem(anProgress)).toBe(STOPPED[anProgress]);
    expect(keys.includes(DELETED_PROFILES_KEY)).toBe(noteKept);

    // The registry's store writes it without her; the next start lets the note go.
    const { profiles } = createTestStores({}, '2026-03-01', storage, deps.watch);
    expect(profiles.getState().profiles.map((p) => p.id)).toEqual([AN]);
    finish();
    expect(storage.getItem(DELETED_PROFILES_KEY)).toBeNull();
  },
);

test('a stop at any step, or storage full: the next start finishes, and Bình is never listed', () => {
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
    const next = startOn(stopped);
    next.finish();
    expect(Object.fromEntries(next.storage.items)).toEqual({
      [PROFILES_KEY]: STOPPED[PROFILES_KEY],
      [anProgress]: STOPPED[anProgress],
      [SEEN_DAMAGE_KEY]: record({ seen: {} }),
    });
  }
});

test('no deletion noted: nothing is touched', () => {
  const family = { ...STOPPED, [PROFILES_KEY]: registry(AN, BINH) };
  delete (family as Record<string, string>)[DELETED_PROFILES_KEY];
  const { storage, finish } = startOn(family);
  const before = new Map(storage.items);
  finish();
  expect(storage.items).toEqual(before);
});
