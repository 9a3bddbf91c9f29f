import { recordingStorage, statesAfterEachChange } from '../testing/recordingStorage';
import { createTestStores, manualClock } from '../testing/testStores';
import { createProfileRegistry } from './profileRegistry';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from './records/registryRecord';
import { UNREADABLE_INFIX } from './keeping/recordAside';
import { recoverSaves } from './keeping/saveRecovery';
import { readSeenDamage, SEEN_DAMAGE_KEY } from './keeping/seenDamage';
import { createStorageWatch } from './keeping/storageWatch';
import { memoryStorage, type KeyValueStorage } from './keeping/storeDeps';

const recordOf = (id: string) => profileScopedKey(PROGRESS_KEY, id);
const asideOf = (id: string) => `${recordOf(id)}${UNREADABLE_INFIX}2026-02-01T00:00:00.000Z`;

const record = (state: object, version?: number) =>
  JSON.stringify(version === undefined ? { state } : { state, version });

describe('first start', () => {
  test('with no storage: one profile "Bé 1", defaults, nothing written but the registry', () => {
    const { progress, inventory, profiles, storage } = createTestStores();
    const { profiles: list, activeProfileId } = profiles.getState();
    expect(list).toEqual([
      { id: activeProfileId, name: 'Bé 1', avatar: null, createdAt: '2026-03-01' },
    ]);
    expect(activeProfileId).toMatch(/^p-\d+-\d{1,3}$/);
    expect(progress.getState()).toMatchObject({ coins: 0, releaseInitialized: false });
    expect(inventory.getState().ownedItemIds).toEqual([]);
    expect([...storage.items.keys()]).toEqual([PROFILES_KEY]);
  });

  test('over single-child records: identity and both records move to the first profile', () => {
    const legacyProgress = record({ childName: 'Na', childAvatar: 'a.png', coins: 40 }, 0);
    const legacyInventory = record({ ownedItemIds: ['hat'] }, 0);
    const { profiles, progress, inventory, storage } = createTestStores({
      [PROGRESS_KEY]: legacyProgress,
      [INVENTORY_KEY]: legacyInventory,
    });
    const { id, name, avatar } = profiles.getState().profiles[0]!;
    expect({ name, avatar }).toEqual({ name: 'Na', avatar: 'a.png' });
    expect(storage.getItem(profileScopedKey(PROGRESS_KEY, id))).toBe(legacyProgress);
    expect(storage.getItem(profileScopedKey(INVENTORY_KEY, id))).toBe(legacyInventory);
    expect(storage.getItem(PROGRESS_KEY)).toBeNull();
    expect(storage.getItem(INVENTORY_KEY)).toBeNull();
    expect(progress.getState().coins).toBe(40);
    expect(inventory.getState().ownedItemIds).toEqual(['hat']);
  });

  test.each([
    ['blank name', record({ childName: '   ', childAvatar: 7 })],
    ['unreadable record', '{oops'],
  ])('legacy %s gives "Bé 1" and no avatar', (_, legacy) => {
    const { profiles } = createTestStores({ [PROGRESS_KEY]: legacy });
    expect(profiles.getState().profiles[0]).toMatchObject({ name: 'Bé 1', avatar: null });
  });

  test.each([
    ['not json'],
    [JSON.stringify({ profiles: [] })],
    [JSON.stringify({ profiles: 'x' })],
  ])('an unusable registry %s is replaced by a new single profile', (raw) => {
    const { profiles, stored } = createTestStores({ [PROFILES_KEY]: raw });
    expect(profiles.getState().profiles).toHaveLength(1);
    expect(stored(PROFILES_KEY)).toMatchObject({
      activeProfileId: profiles.getState().activeProfileId,
    });
  });
});

describe('stored record reading', () => {
  const registry = JSON.stringify({
    profiles: [{ id: 'p-a', name: 'A', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: 'p-a',
  });
  const key = profileScopedKey(PROGRESS_KEY, 'p-a');

  test('fields of the wrong type take their defaults; the rest load', () => {
    const { progress } = createTestStores({
      [PROFILES_KEY]: registry,
      [key]: record({
        coins: 'many',
        totalStars: 9,
        lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 }, bad: null },
        duaTinhNhamBestScore: { de: 4 },
        defaultGrade: 9,
      }),
    });
    expect(progress.getState()).toMatchObject({
      coins: 0,
      totalStars: 9,
      lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 } },
      duaTinhNhamBestScore: { de: 4, vua: 0, kho: 0 },
      defaultGrade: 1,
    });
  });

  test.each([
    ['another version', record({ coins: 50 }, 3)],
    ['no state', JSON.stringify({ version: 0 })],
    ['not json', '{'],
  ])('a record with %s loads the defaults', (_, raw) => {
    const { progress } = createTestStores({ [PROFILES_KEY]: registry, [key]: raw });
    expect(progress.getState().coins).toBe(0);
  });

  test('every change writes the whole record, version 0, under the scoped key', () => {
    const { progress, stored } = createTestStores({ [PROFILES_KEY]: registry });
    progress.getState().addCoins(5);
    const saved = stored(key) as { state: Record<string, unknown>; version: number };
    expect(saved.version).toBe(0);
    expect(saved.state.coins).toBe(5);
    expect(Object.keys(saved.state)).toHaveLength(16);
    expect(saved.state).not.toHaveProperty('recordResult');
  });
});

describe('profiles', () => {
  test('addProfile: name "Bé {n}" for a blank name, not made active, at most four', () => {
    const { profiles } = createTestStores();
    const first = profiles.getState().activeProfileId;
    profiles.getState().addProfile('Lan');
    expect(profiles.getState().addProfile('  ')).not.toBeNull();
    expect(profiles.getState().profiles.map((p) => p.name)).toEqual(['Bé 1', 'Lan', 'Bé 3']);
    expect(profiles.getState().activeProfileId).toBe(first);
    expect(profiles.getState().addProfile('D')).not.toBeNull();
    expect(profiles.getState().addProfile('E')).toBeNull();
  });

  test("switching never mixes two children's data", () => {
    const { profiles, progress, inventory, storage, stored } = createTestStores();
    const a = profiles.getState().activeProfileId;
    progress.getState().addCoins(70);
    inventory.getState().equip('pet', 'cat');
    const b = profiles.getState().addProfile('B')!;
    // B's record is damaged: it must load B's defaults, not A's values.
    storage.setItem(profileScopedKey(PROGRESS_KEY, b), '{broken');
    profiles.getState().setActiveProfile(b);
    expect(progress.getState().coins).toBe(0);
    expect(inventory.getState().equipped.pet).toBeNull();
    progress.getState().addCoins(3);
    expect(stored(profileScopedKey(PROGRESS_KEY, b))).toMatchObject({ state: { coins: 3 } });
    expect(stored(profileScopedKey(PROGRESS_KEY, a))).toMatchObject({ state: { coins: 70 } });
    profiles.getState().setActiveProfile(a);
    expect(progress.getState().coins).toBe(70);
    expect(inventory.getState().equipped.pet).toBe('cat');
  });

  test('deleting the active profile activates the first remaining and loads its records', () => {
    const { profiles, progress, storage } = createTestStores();
    const a = profiles.getState().activeProfileId;
    progress.getState().addCoins(8);
    const b = profiles.getState().addProfile('B')!;
    profiles.getState().setActiveProfile(b);
    progress.getState().addCoins(1);
    expect(profiles.getState().deleteProfile(b)).toBe(true);
    expect(profiles.getState().activeProfileId).toBe(a);
    expect(progress.getState().coins).toBe(8);
    expect(storage.getItem(profileScopedKey(PROGRESS_KEY, b))).toBeNull();
    expect(profiles.getState().deleteProfile(a)).toBe(false);
  });
});

describe('a stop at each write of a change to the profiles', () => {
  /** The storage after each write and removal `act` makes: what a stop there leaves. */
  function stopsDuring(storage: KeyValueStorage & { items: Map<string, string> }, act: () => void) {
    const left = statesAfterEachChange(storage);
    act();
    return left;
  }

  /** Each child the next start over `items` lists, with the coins of their progress record. */
  function childrenAfter(items: Record<string, string>) {
    const { profiles, stored } = createTestStores(items);
    return profiles.getState().profiles.map(({ id, name }) => {
      const progress = stored(profileScopedKey(PROGRESS_KEY, id)) as { state?: { coins?: number } };
      return [name, progress?.state?.coins];
    });
  }

  const child = (id: string, name: string) => ({ id, name, avatar: null, createdAt: '2026-01-01' });
  const coins = (n: number) => record({ coins: n, releaseInitialized: true }, 0);
  const twoChildren = {
    [PROFILES_KEY]: JSON.stringify({
      profiles: [child('p-a', 'Lan'), child('p-b', 'Mai')],
      activeProfileId: 'p-a',
    }),
    [profileScopedKey(PROGRESS_KEY, 'p-a')]: coins(480),
    [profileScopedKey(INVENTORY_KEY, 'p-a')]: record({ ownedItemIds: ['hat'] }, 0),
    [profileScopedKey(PROGRESS_KEY, 'p-b')]: coins(100),
    [profileScopedKey(INVENTORY_KEY, 'p-b')]: record({ ownedItemIds: ['cat'] }, 0),
    // A damaged record of each kept aside at an earlier start, its finding acknowledged.
    [asideOf('p-a')]: '{cut',
    [asideOf('p-b')]: '{cut',
    [SEEN_DAMAGE_KEY]: JSON.stringify({
      state: { seen: { [recordOf('p-a')]: [asideOf('p-a')], [recordOf('p-b')]: [asideOf('p-b')] } },
      version: 0,
    }),
  };
  const withCoins = { Lan: 480, Mai: 100 } as Record<string, number>;
  /** The keys of the children `ids` in `items`, and the children the acknowledged findings name. */
  const traces = (items: Record<string, string>, ids: readonly string[]) => ({
    keys: Object.keys(items).filter((key) => ids.some((id) => key.startsWith(`profile:${id}:`))),
    seen: [...readSeenDamage(memoryStorage(items)).keys()],
  });

  test.each([
    ['another child', 'p-b', [['Lan', 480]]],
    ['the active child', 'p-a', [['Mai', 100]]],
  ])('deleting %s: every child listed has their records', (_, id, remaining) => {
    const { profiles, storage } = createTestStores(twoChildren);
    const left = stopsDuring(storage, () => profiles.getState().deleteProfile(id));
    for (const items of left) {
      for (const [name, held] of childrenAfter(items)) expect(held).toBe(withCoins[name as string]);
    }
    expect(childrenAfter(left.at(-1)!)).toEqual(remaining);
    const other = id === 'p-a' ? 'p-b' : 'p-a';
    expect(traces(left.at(-1)!, [id])).toEqual({ keys: [], seen: [recordOf(other)] });
    expect(traces(left.at(-1)!, [other]).keys).toHaveLength(3);
  });

  test('a child whose id another listed child\'s id extends ("p-a" and "p-a:x"): only its own keys go', () => {
    const nested = {
      [PROFILES_KEY]: JSON.stringify({
        profiles: [child('p-a', 'Lan'), child('p-a:x', 'Mai')],
        activeProfileId: 'p-a:x',
      }),
      [recordOf('p-a')]: coins(480),
      [recordOf('p-a:x')]: coins(100),
      [asideOf('p-a:x')]: '{cut',
    };
    const { profiles, storage } = createTestStores(nested);
    profiles.getState().deleteProfile('p-a');
    expect(Object.fromEntries(storage.items)).toMatchObject({
      [recordOf('p-a:x')]: coins(100),
      [asideOf('p-a:x')]: '{cut',
    });
    expect(storage.getItem(recordOf('p-a'))).toBeNull();
  });

  test('the move of single-child records into the first profile: the child keeps them', () => {
    const storage = memoryStorage({
      [PROGRESS_KEY]: record({ childName: 'Na', coins: 40, releaseInitialized: true }, 0),
      [INVENTORY_KEY]: record({ ownedItemIds: ['hat'] }, 0),
    });
    const deps = { storage, clock: manualClock(), watch: createStorageWatch(), random: () => 0.5 };
    const left = stopsDuring(storage, () => createProfileRegistry(deps).load());
    for (const items of left) expect(childrenAfter(items)).toEqual([['Na', 40]]);
    expect(Object.keys(left.at(-1)!)).not.toContain(PROGRESS_KEY);
  });

  test.each([
    ['the progress copy', (key: string) => key.endsWith(`:${PROGRESS_KEY}`)],
    ['the inventory copy', (key: string) => key.endsWith(`:${INVENTORY_KEY}`)],
    ['the registry', (key: string) => key === PROFILES_KEY],
  ])(
    'the move with %s refused: the child plays on with the records, and the re-store stores the registry after the copies',
    async (_, refuses) => {
      const quota = recordingStorage({
        [PROGRESS_KEY]: record({ childName: 'Na', coins: 40, releaseInitialized: true }, 0),
        [INVENTORY_KEY]: record({ ownedItemIds: ['hat'] }, 0),
      });
      quota.storage.refuses = refuses;
      const left = statesAfterEachChange(quota.storage);
      const { deps, progress, inventory, watch } = createTestStores(
        {},
        '2026-03-01',
        quota.storage,
      );
      expect(progress.getState().coins).toBe(40);
      expect(inventory.getState().ownedItemIds).toEqual(['hat']);
      progress.getState().addCoins(5);
      expect(watch.getState().unsaved).toBe('refused');

      quota.storage.refuses = () => false;
      await recoverSaves(deps, {
        holds: async () => ({ checked: true, missing: [] }),
        pause: async () => true,
      });
      expect(watch.getState().unsaved).toBeNull();
      for (const items of left)
        expect([[['Na', 40]], [['Na', 45]]]).toContainEqual(childrenAfter(items));
      expect(childrenAfter(left.at(-1)!)).toEqual([['Na', 45]]);
      expect(Object.keys(left.at(-1)!)).not.toContain(PROGRESS_KEY);
      expect(Object.keys(left.at(-1)!)).not.toContain(INVENTORY_KEY);
    },
  );

  test('a child deleted while storage refuses every write: nothing of the child is stored, or left, after the re-store', async () => {
    const cutKey = profileScopedKey(INVENTORY_KEY, 'p-b');
    const quota = recordingStorage({ ...twoChildren, [cutKey]: '{cut' });
    const { deps, profiles, progress, watch } = createTestStores({}, '2026-03-01', quota.storage);
    quota.storage.full = true;
    // Mai's purchases are found cut: their copy aside and her stores' texts wait as refused writes.
    profiles.getState().setActiveProfile('p-b');
    progress.getState().addCoins(3);
    expect(watch.getState().unreadableKeys).toEqual([cutKey]);
    profiles.getState().deleteProfile('p-b');
    expect(watch.getState().unreadableKeys).toEqual([]);
    expect(quota.storage.getItem(cutKey)).toBe('{cut');

    quota.storage.full = false;
    const left = statesAfterEachChange(quota.storage);
    await recoverSaves(deps, {
      holds: async () => ({ checked: true, missing: [] }),
      pause: async () => true,
    });
    expect(watch.getState().unsaved).toBeNull();
    for (const items of left) {
      for (const [name, held] of childrenAfter(items)) expect(held).toBe(withCoins[name as string]);
    }
    expect(childrenAfter(left.at(-1)!)).toEqual([['Lan', 480]]);
    expect(traces(left.at(-1)!, ['p-b'])).toEqual({ keys: [], seen: [recordOf('p-a')] });
  });

  test('a registry storage refuses: the deleted child keeps their records', () => {
    const { profiles, storage } = createTestStores(twoChildren);
    storage.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    profiles.getState().deleteProfile('p-b');
    expect(storage.getItem(profileScopedKey(PROGRESS_KEY, 'p-b'))).toBe(coins(100));
  });
});

describe('inventory', () => {
  test('buy: refused when too dear or owned, without spending; otherwise coins first', () => {
    const { progress, inventory } = createTestStores();
    progress.getState().addCoins(30);
    expect(inventory.getState().buy({ id: 'hat', price: 40 })).toBe(false);
    expect(inventory.getState().buy({ id: 'hat', price: 20 })).toBe(true);
    expect(inventory.getState().buy({ id: 'hat', price: 1 })).toBe(false);
    expect(progress.getState().coins).toBe(10);
    expect(inventory.getState().ownedItemIds).toEqual(['hat']);
  });

  test.each([-50, NaN])('an item priced %s is refused and gives no coins', (price) => {
    const { progress, inventory } = createTestStores();
    expect(inventory.getState().buy({ id: 'x', price })).toBe(false);
    expect(progress.getState().coins).toBe(0);
  });
});
