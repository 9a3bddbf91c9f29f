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

test('the registry stored without her: her records and copies aside go; the note, at the next start, which finds nothing of hers', () => {
  const { storage, deps, finish } = startOn(STOPPED);
  finish();
  const keys = [...storage.items.keys()];
  expect(keys.filter(isBinhs)).toEqual([]);
  expect(readSeenDamage(storage).has(binhProgress)).toBe(false);
  expect(storage.getItem(anProgress)).toBe(STOPPED[anProgress]);
  // Gone from disk only once the host confirms it.
  expect(keys).toContain(DELETED_PROFILES_KEY);
  const { profiles } = createTestStores({}, '2026-03-01', storage, deps.watch);
  expect(profiles.getState().profiles.map((p) => p.id)).toEqual([AN]);
  expect(afterStart(Object.fromEntries(storage.items))).not.toHaveProperty(DELETED_PROFILES_KEY);
});

describe('the registry as the start finds it', () => {
  const listing = registry(AN, BINH);
  test.each([
    ['listing her (stopped before it was stored)', listing, [AN, BINH]],
    [
      'cut, what of it reads listing her',
      listing.slice(0, listing.indexOf('"avatar"', listing.indexOf(BINH))),
      [AN, BINH],
    ],
    ['cut before her', listing.slice(0, listing.indexOf(BINH) + 5), [AN]],
    ['absent', undefined, [AN]],
  ])(
    '%s: nothing of hers goes at this start; whoever is listed then keeps their records for good',
    (_, text, listed) => {
      const found = { ...STOPPED, [PROFILES_KEY]: text } as Record<string, string>;
      if (text === undefined) delete found[PROFILES_KEY];
      const first = startOn(found);
      first.finish();
      expect([...first.storage.items.keys()].filter(isBinhs)).toEqual(
        Object.keys(STOPPED).filter(isBinhs),
      );
      const { profiles } = createTestStores({}, '2026-03-01', first.storage, first.deps.watch);
      expect(profiles.getState().profiles.map((p) => p.id)).toEqual(listed);

      const later = afterStart(afterStart(Object.fromEntries(first.storage.items)));
      expect(Object.keys(later).filter(isBinhs).length > 0).toBe(listed.includes(BINH));
      expect(later[anProgress]).toBe(STOPPED[anProgress]);
      expect(later).not.toHaveProperty(DELETED_PROFILES_KEY);
    },
  );
});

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

describe('a note naming children the registry lists', () => {
  const DUNG = 'p-1765000300000-4';
  const coinsOf = (id: string, items: Record<string, string>) =>
    (
      JSON.parse(items[profileScopedKey(PROGRESS_KEY, id)] ?? '{}') as {
        state?: { coins?: number };
      }
    ).state?.coins;
  const FAMILY = {
    [PROFILES_KEY]: registry(AN, BINH, CHI),
    [anProgress]: record({ coins: 100, releaseInitialized: true }),
    [binhProgress]: record({ coins: 200, releaseInitialized: true }),
    [profileScopedKey(PROGRESS_KEY, CHI)]: record({ coins: 300, releaseInitialized: true }),
  };
  const note = (ids: string[]) => record({ ids });

  test.each([
    ['every child', note([AN, BINH, CHI]), false],
    ['one child, An', note([AN]), false],
    ['every child, storage full at the first start', note([AN, BINH, CHI]), true],
    ['every child, cut', note([AN, BINH, CHI]).slice(0, 30), false],
    // No deletion leaves no child: the note is none of a deletion's, and the list comes from the records.
    ['every child, the registry gone too', note([AN, BINH, CHI]), false, true],
  ])(
    '%s: nothing removed at three starts, what An plays kept; the note goes unless cut',
    (what, text, full, registryGone = false) => {
      let items: Record<string, string> = { ...FAMILY, [DELETED_PROFILES_KEY]: text };
      if (registryGone) delete items[PROFILES_KEY];
      let anCoins = 100;
      for (const start of [1, 2, 3]) {
        const { storage, deps, finish } = startOn(items, full && start === 1);
        finish();
        const stores = createTestStores({}, '2026-03-01', storage, deps.watch);
        expect(stores.profiles.getState().profiles.map((p) => p.id)).toEqual([AN, BINH, CHI]);
        expect(stores.progress.getState().coins).toBe(anCoins);
        stores.progress.getState().addCoins(10);
        if (!storage.full) anCoins += 10;
        items = Object.fromEntries(storage.items);
        expect([coinsOf(BINH, items), coinsOf(CHI, items)]).toEqual([200, 300]);
      }
      expect(items[DELETED_PROFILES_KEY]).toBe(what.endsWith('cut') ? text : undefined);
    },
  );

  test('a child it does not list: her records go, the family stays', () => {
    const dung = profileScopedKey(PROGRESS_KEY, DUNG);
    const stored = {
      ...FAMILY,
      [dung]: record({ coins: 400 }),
      [DELETED_PROFILES_KEY]: note([DUNG]),
    };
    const after = afterStart(afterStart(stored));
    expect(after).toEqual(FAMILY);
  });
});

test('a stop at each step of a deletion, then the next starts: Bình listed with all her records, or gone for good', () => {
  const family: Record<string, string> = { ...STOPPED, [PROFILES_KEY]: registry(AN, BINH) };
  delete family[DELETED_PROFILES_KEY];
  const { storage } = recordingStorage(family);
  const { profiles } = createTestStores({}, '2026-03-01', storage);
  const left = statesAfterEachChange(storage);
  expect(profiles.getState().deleteProfile(BINH)).toBe(true);
  expect(left.length).toBeGreaterThan(4);
  const outcomes = new Set<string>();
  for (const stopped of left) {
    const next = startOn(stopped);
    next.finish();
    const listed = createTestStores({}, '2026-03-01', next.storage, next.deps.watch)
      .profiles.getState()
      .profiles.map((p) => p.id);
    const later = afterStart(afterStart(Object.fromEntries(next.storage.items)));
    const binhsKeys = Object.keys(later).filter(isBinhs);
    outcomes.add(listed.includes(BINH) ? 'listed' : 'gone');
    if (listed.includes(BINH)) {
      expect(binhsKeys).toEqual(Object.keys(family).filter(isBinhs));
    } else {
      expect(listed).toEqual([AN]);
      expect(binhsKeys).toEqual([]);
    }
    expect(later[anProgress]).toBe(family[anProgress]);
    expect(later).not.toHaveProperty(DELETED_PROFILES_KEY);
  }
  expect(outcomes).toEqual(new Set(['listed', 'gone']));
});
