import { recordingStorage, statesAfterEachChange } from '../testing/recordingStorage';
import { createTestStores, manualClock } from '../testing/testStores';
import { createExperienceStore } from './experienceStore';
import { createPlayerSettingsStore, PLAYER_SETTINGS_KEY } from './playerSettingsStore';
import {
  INVENTORY_KEY,
  profileScope,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from './records/registryRecord';
import { asideKeys, keepAsideAs, newAsideName, UNREADABLE_INFIX } from './keeping/recordAside';
import { recoverSaves } from './keeping/saveRecovery';
import { recordsToMend } from './keeping/restoreFromCopies';
import { DEFAULT_PROGRESS } from './records/progressRules';
import { EXPERIENCE_KEY } from './experienceStore';
import { createProfileRegistry } from './profileRegistry';
import { createProgressStore } from './progressStore';
import { createStorageWatch } from './keeping/storageWatch';
import { memoryStorage } from './keeping/storeDeps';

const registry = (...ids: string[]) =>
  JSON.stringify({
    profiles: ids.map((id) => ({ id, name: id, avatar: null, createdAt: '2026-01-01' })),
    activeProfileId: ids[0],
  });
const progressKey = profileScopedKey(PROGRESS_KEY, 'p-a');
const inventoryKey = profileScopedKey(INVENTORY_KEY, 'p-a');

// A child well on the way: 480 coins, 48 stars, lesson 1.1 done, a hat bought.
const GOOD_PROGRESS = JSON.stringify({
  state: {
    coins: 480,
    totalStars: 48,
    lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 } },
    releaseInitialized: true,
  },
  version: 0,
});
/** A member of a lesson entry nested `depth` levels deep, and GOOD_PROGRESS holding it. */
const nestedMember = (depth: number) => `"notes":${'{"a":'.repeat(depth)}1${'}'.repeat(depth)}`;
const nestedProgress = (depth: number) =>
  GOOD_PROGRESS.replace('"stars":3', `"stars":3,${nestedMember(depth)}`);
const INVENTORY = JSON.stringify({
  state: { ownedItemIds: ['hat'], equipped: { look: 'hat', background: null, pet: null } },
  version: 0,
});

function storesOver(progressText: string, more: Record<string, string> = {}) {
  return createTestStores({
    [PROFILES_KEY]: registry('p-a', 'p-b'),
    [progressKey]: progressText,
    [inventoryKey]: INVENTORY,
    ...more,
  });
}

const asideTexts = (storage: ReturnType<typeof storesOver>['storage'], key: string) =>
  asideKeys(storage, key).map((k) => storage.getItem(k));

describe('a progress record that cannot be read whole', () => {
  test.each([
    ['cut short', GOOD_PROGRESS.slice(0, -9)],
    ['of another shape', JSON.stringify({ coins: 480, totalStars: 48 })],
    ['not an object', '[480, 48]'],
    ['holding huge numbers', GOOD_PROGRESS.replace('480', '1e999')],
    ['with fields of the wrong type', GOOD_PROGRESS.replace('480', '"480"')],
    ['with a lesson entry the reader drops', GOOD_PROGRESS.replace('"stars":3', '"stars":"3"')],
    ['with a version that is not 0', GOOD_PROGRESS.replace('"version":0', '"version":-1')],
    ['with a version as text', GOOD_PROGRESS.replace('"version":0', '"version":"0"')],
    ['with a member nested deeper than it can be written again', nestedProgress(60_000)],
  ])('%s: kept aside and written over at once, then never copied again', (_, original) => {
    const { progress, inventory, storage, clock, stored, watch } = storesOver(original);
    // The family is told, and the first-run reset does not take it for a new profile.
    expect(watch.getState().unreadableKeys).toEqual([progressKey]);
    expect(progress.getState().releaseInitialized).toBe(true);
    const [aside, ...more] = asideKeys(storage, progressKey);
    expect(aside).toBe(`${progressKey}${UNREADABLE_INFIX}${new Date(clock.now()).toISOString()}`);
    expect(more).toEqual([]);
    expect(storage.getItem(aside!)).toBe(original);
    // Written over with exactly what the store's own next write holds.
    const writtenAtStart = storage.getItem(progressKey);
    progress.setState({});
    expect(storage.getItem(progressKey)).toBe(writtenAtStart);

    progress.getState().recordResult('1.2', 1);
    expect(stored(progressKey)).toMatchObject({ version: 0, state: { lessons: { '1.2': {} } } });

    clock.set('2026-03-02');
    progress.getState().addCoins(5);
    inventory.getState().equip('pet', 'cat');
    expect(asideTexts(storage, progressKey)).toEqual([original]);
    expect(inventory.getState().ownedItemIds).toEqual(['hat']);
    expect(stored(inventoryKey)).toMatchObject({ state: { ownedItemIds: ['hat'] } });
  });

  test('fields of the wrong type keep their per-field fallback; the rest load', () => {
    const { progress } = storesOver(GOOD_PROGRESS.replace('480', '"480"'));
    expect(progress.getState()).toMatchObject({ coins: 0, totalStars: 48 });
    expect(progress.getState().lessons['1.1']).toMatchObject({ stars: 3 });
  });

  test('a sound record, or one only missing fields, is never copied aside', () => {
    const partial = JSON.stringify({ state: { coins: 9, duaTinhNhamBestScore: { de: 2 } } });
    for (const text of [GOOD_PROGRESS, partial]) {
      const { progress, storage, watch } = storesOver(text);
      progress.getState().addCoins(1);
      expect(asideKeys(storage, progressKey)).toEqual([]);
      expect(watch.getState().unreadableKeys).toEqual([]);
    }
  });

  test('a member nested 2,000 levels deep is read whole, and written again with the record', () => {
    const { progress, storage, watch, stored } = storesOver(nestedProgress(2_000));
    progress.getState().addCoins(1);
    expect(watch.getState().unreadableKeys).toEqual([]);
    expect(asideKeys(storage, progressKey)).toEqual([]);
    expect(stored(progressKey)).toMatchObject({ state: { coins: 481 } });
    expect(storage.getItem(progressKey)).toContain(nestedMember(2_000));
  });

  test("switching profiles reads each child's record and keeps it aside as it is found", () => {
    const { profiles, storage } = storesOver('{cut', {
      [profileScopedKey(PROGRESS_KEY, 'p-b')]: '{also cut',
    });
    expect(asideTexts(storage, progressKey)).toEqual(['{cut']);
    expect(asideTexts(storage, profileScopedKey(PROGRESS_KEY, 'p-b'))).toEqual([]);
    profiles.getState().setActiveProfile('p-b');
    expect(asideTexts(storage, profileScopedKey(PROGRESS_KEY, 'p-b'))).toEqual(['{also cut']);
    profiles.getState().setActiveProfile('p-a');
    expect(asideTexts(storage, progressKey)).toEqual(['{cut']);
  });
});

describe('at most three copies per record', () => {
  const at = (iso: string) => `${progressKey}${UNREADABLE_INFIX}${iso}`;
  const seeded = {
    [at('2026-02-01T00:00:00.000Z')]: 'first',
    [at('2026-02-02T00:00:00.000Z')]: 'second',
    [at('2026-02-03T00:00:00.000Z')]: 'third',
  };

  test.each([
    ['the clock moves on', '2026-03-01'],
    ['the clock was set back', '2026-01-15'],
  ])('when %s, the oldest goes and the new copy stays', (_, today) => {
    const { progress, storage, clock } = storesOver('{new damage', seeded);
    clock.set(today);
    progress.getState().addCoins(1);
    expect(asideTexts(storage, progressKey).sort()).toEqual(['second', 'third', '{new damage']);
  });

  test.each([
    ['as it was', 'third'],
    ['with the space a stopped re-store leaves', 'third '],
  ])('a text kept aside already (%s) is kept once, under the new name', (_, kept) => {
    const { storage } = storesOver('third', { ...seeded, [at('2026-02-03T00:00:00.000Z')]: kept });
    expect(asideKeys(storage, progressKey)).toEqual([
      at('2026-02-01T00:00:00.000Z'),
      at('2026-02-02T00:00:00.000Z'),
      at(new Date(manualClock().now()).toISOString()),
    ]);
    expect(asideTexts(storage, progressKey)).toEqual(['first', 'second', 'third']);
  });

  test.each([
    ['the oldest of three others', seeded, '{new damage'],
    ['a copy of the same text', seeded, 'third'],
  ])('a copy storage refuses takes no earlier copy with it (%s)', (_, earlier, damaged) => {
    const { storage, items } = recordingStorage(earlier);
    storage.full = true;
    const deps = { storage, watch: createStorageWatch() };
    const name = newAsideName(storage, progressKey, manualClock().now());
    expect(keepAsideAs(deps, name, damaged)).toBe(false);
    expect(Object.fromEntries(items)).toEqual(earlier);
  });

  test('two damaged texts in the same millisecond both stay', () => {
    const { profiles, storage } = storesOver('{one');
    storage.setItem(progressKey, '{two');
    profiles.getState().setActiveProfile('p-b');
    profiles.getState().setActiveProfile('p-a');
    expect(asideTexts(storage, progressKey)).toEqual(['{one', '{two']);
  });
});

describe('fields this release does not know, at any depth', () => {
  const LATER_PROGRESS = JSON.stringify({
    state: {
      ...DEFAULT_PROGRESS,
      releaseInitialized: true,
      coins: 555,
      lessons: { '1.1': { completed: true, bestScore: 0.5, stars: 1, completedAt: '2026-02-01' } },
      duaTinhNhamBestScore: { de: 4, vua: 0, kho: 0, sieu: 9 },
      gems: 3,
    },
    version: 0,
  });
  const LATER_INVENTORY = JSON.stringify({
    state: {
      ownedItemIds: ['hat'],
      equipped: { look: 'hat', background: null, pet: null, hand: 'kite' },
    },
    version: 0,
  });

  test('are no damage: nothing kept aside or told, nothing asked of the copies, the coins stay', () => {
    const { progress, storage, watch } = storesOver(LATER_PROGRESS, {
      [inventoryKey]: LATER_INVENTORY,
    });
    expect(recordsToMend({ storage })).toEqual({ damaged: [], lacking: [] });
    expect(watch.getState().unreadableKeys).toEqual([]);
    expect(asideKeys(storage, progressKey)).toEqual([]);
    expect(progress.getState().coins).toBe(555);
    expect(storage.getItem(progressKey)).toBe(LATER_PROGRESS);
  });

  test('stay when the stores write their records again', () => {
    const { progress, inventory, stored } = storesOver(LATER_PROGRESS, {
      [inventoryKey]: LATER_INVENTORY,
    });
    progress.getState().recordResult('1.1', 1);
    progress.getState().submitDuaTinhNhamScore('de', 5);
    inventory.getState().equip('pet', 'cat');
    expect(stored(progressKey)).toMatchObject({
      state: {
        gems: 3,
        coins: 575,
        lessons: { '1.1': { stars: 3, completedAt: '2026-02-01' } },
        duaTinhNhamBestScore: { de: 5, sieu: 9 },
      },
    });
    expect(stored(inventoryKey)).toMatchObject({
      state: { equipped: { pet: 'cat', hand: 'kite' } },
    });
  });
});

test('a stored progress record without the release flag counts as started: nothing is reset', () => {
  const state = { ...DEFAULT_PROGRESS, coins: 480 } as Partial<typeof DEFAULT_PROGRESS>;
  delete state.releaseInitialized;
  const { progress, inventory, watch } = storesOver(JSON.stringify({ state, version: 0 }));
  expect(progress.getState()).toMatchObject({ coins: 480, releaseInitialized: true });
  expect(inventory.getState().ownedItemIds).toEqual(['hat']);
  expect(watch.getState().unreadableKeys).toEqual([]);
});

test.each([
  [
    'purchases stored: started, so the first-run reset leaves them',
    { [inventoryKey]: INVENTORY },
    true,
  ],
  ['nothing stored: a first run', {}, false],
])('the progress record missing, %s', (_, records, started) => {
  const { progress } = createTestStores({ [PROFILES_KEY]: registry('p-a'), ...records });
  expect(progress.getState().releaseInitialized).toBe(started);
});

describe('a record a later release wrote', () => {
  const NEWER = GOOD_PROGRESS.replace('"version":0', '"version":1');

  test.each([
    ['progress', { [progressKey]: NEWER }],
    ['inventory', { [inventoryKey]: INVENTORY.replace('"version":0', '"version":2') }],
  ])("in %s: that profile's stores never write, and work from memory", (_, records) => {
    const { progress, inventory, profiles, storage, watch } = storesOver(GOOD_PROGRESS, records);
    const before = new Map(storage.items);
    progress.getState().recordResult('1.2', 1);
    inventory.getState().equip('pet', 'cat');
    expect(new Map(storage.items)).toEqual(before);
    expect(progress.getState().lessons['1.2']).toMatchObject({ stars: 3 });
    expect(inventory.getState().equipped.pet).toBe('cat');
    expect(watch.getState().newerScopes).toEqual([profileScope('p-a')]);

    // Another child's records are written as usual.
    profiles.getState().setActiveProfile('p-b');
    progress.getState().addCoins(3);
    expect(storage.getItem(profileScopedKey(PROGRESS_KEY, 'p-b'))).toContain('"coins":3');
    expect(storage.getItem(progressKey)).toBe(before.get(progressKey));
  });

  test('in a global store: only that store stays read-only', () => {
    const newer = JSON.stringify({ state: { mascotPath: 'm.png' }, version: 3 });
    const { deps, storage, watch } = createTestStores({ [EXPERIENCE_KEY]: newer });
    const experience = createExperienceStore(deps);
    const player = createPlayerSettingsStore(deps);
    experience.getState().setMascot('other.png');
    player.getState().setDefaultReadingRate(1.25);
    expect(storage.getItem(EXPERIENCE_KEY)).toBe(newer);
    expect(experience.getState().mascotPath).toBe('other.png');
    expect(storage.getItem(PLAYER_SETTINGS_KEY)).toContain('1.25');
    expect(watch.getState().newerScopes).toEqual([EXPERIENCE_KEY]);
  });
});

describe('a global record with a field that falls back', () => {
  test('is kept aside before the first write', () => {
    const original = JSON.stringify({ state: { defaultReadingRate: 'fast', theme: 'dark' } });
    const { deps, storage } = createTestStores({ [PLAYER_SETTINGS_KEY]: original });
    const player = createPlayerSettingsStore(deps);
    expect(player.getState()).toMatchObject({ defaultReadingRate: 1, theme: 'dark' });
    player.getState().setDefaultReadingRate(1.5);
    expect(asideTexts(storage, PLAYER_SETTINGS_KEY)).toEqual([original]);
  });
});

describe('an unreadable registry', () => {
  const listing = (profiles: unknown) => JSON.stringify({ profiles, activeProfileId: 'p-a' });

  test.each([
    ['not JSON', '{"profiles": ['],
    ['without profiles', listing([])],
    ['with a member of the wrong type', listing([{ id: 'p-a', name: 5 }])],
    ['with an entry the reader drops', listing([{ id: 'p-a' }, { id: 7 }])],
  ])('%s is kept aside and written over at once with the registry the page uses', (_, original) => {
    const { profiles, storage, watch, stored } = createTestStores({
      [PROFILES_KEY]: original,
      [progressKey]: GOOD_PROGRESS,
    });
    expect(watch.getState().unreadableKeys).toEqual([PROFILES_KEY]);
    expect(asideTexts(storage, PROFILES_KEY)).toEqual([original]);
    const { profiles: list, activeProfileId } = profiles.getState();
    expect(stored(PROFILES_KEY)).toEqual({ profiles: list, activeProfileId });
    profiles.getState().addProfile('Lan');
    expect(profiles.getState().profiles).toHaveLength(2);
    expect(asideTexts(storage, PROFILES_KEY)).toEqual([original]);
    expect(storage.getItem(progressKey)).toBe(GOOD_PROGRESS);
    profiles.getState().addProfile('Mai');
    expect(asideTexts(storage, PROFILES_KEY)).toEqual([original]);
  });
});

describe('a write local storage refuses (its quota is full)', () => {
  const refuseWrites = (storage: { setItem(key: string, value: string): void }) => {
    const take = storage.setItem;
    storage.setItem = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    return () => (storage.setItem = take);
  };

  test('leaves the stored record as it was, keeps the text, and the next write of it supersedes it', () => {
    const { progress, storage, watch } = storesOver(GOOD_PROGRESS);
    const takeAgain = refuseWrites(storage);
    expect(() => progress.getState().recordResult('1.2', 1)).not.toThrow();
    expect(storage.getItem(progressKey)).toBe(GOOD_PROGRESS);
    expect(Object.keys(watch.getState().refusedTexts)).toEqual([progressKey]);

    takeAgain();
    progress.getState().addCoins(5);
    // Saves stay in doubt until the host confirms them.
    expect(watch.getState()).toMatchObject({ refusedTexts: {}, unsaved: 'refused' });
    expect(JSON.parse(storage.getItem(progressKey)!)).toMatchObject({
      state: { coins: 480 + 30 + 5, lessons: { '1.1': {}, '1.2': {} } },
    });
  });

  test('an unreadable record whose copy aside is refused is not written over, and told at each start', () => {
    const original = GOOD_PROGRESS.replace('480', '"480"');
    const startRefusing = () => {
      const storage = memoryStorage({ [PROFILES_KEY]: registry('p-a'), [progressKey]: original });
      const takeAgain = refuseWrites(storage);
      const deps = { storage, clock: manualClock(), watch: createStorageWatch(), random: () => 0 };
      const progress = createProgressStore(deps, createProfileRegistry(deps));
      return { storage, watch: deps.watch, progress, takeAgain };
    };
    const first = startRefusing();
    first.progress.getState().recordResult('1.2', 1);
    expect(first.storage.getItem(progressKey)).toBe(original);
    expect(asideKeys(first.storage, progressKey)).toEqual([]);
    expect(first.watch.getState()).toMatchObject({
      unreadableKeys: [progressKey],
      unsaved: 'refused',
    });

    const second = startRefusing();
    expect(second.watch.getState().unreadableKeys).toEqual([progressKey]);
    second.takeAgain();
    second.progress.getState().addCoins(5);
    expect(asideTexts(second.storage, progressKey)).toEqual([original]);
    expect(second.storage.getItem(progressKey)).toContain('"coins":5,');
  });

  describe('a record found cut while storage refuses its copy aside', () => {
    const CUT = GOOD_PROGRESS.slice(0, -9);
    const at = (iso: string) => `${progressKey}${UNREADABLE_INFIX}${iso}`;
    const earlier = {
      [at('2026-02-01T00:00:00.000Z')]: 'first',
      [at('2026-02-02T00:00:00.000Z')]: 'second',
      [at('2026-02-03T00:00:00.000Z')]: 'third',
    };
    /** A start on the cut record, storage full; the child earns 7 coins on each of five days. */
    function earnedWhileFull() {
      const quota = recordingStorage({
        [PROFILES_KEY]: registry('p-a'),
        [progressKey]: CUT,
        [inventoryKey]: INVENTORY,
        ...earlier,
      });
      quota.storage.full = true;
      const stores = createTestStores({}, '2026-03-01', quota.storage);
      const startedAt = new Date(stores.clock.now()).toISOString();
      for (const day of [2, 3, 4, 5, 6]) {
        stores.clock.set(`2026-03-0${day}`);
        stores.progress.getState().addCoins(7);
      }
      return { ...stores, ...quota, startedAt };
    }
    const copiesOf = (state: Record<string, string>) =>
      Object.entries(state).filter(([key]) => key.startsWith(progressKey + UNREADABLE_INFIX));

    test("the store's text waits as a refused write, and its copy under one name", () => {
      const { storage, watch, progress, startedAt } = earnedWhileFull();
      expect(progress.getState().coins).toBe(35);
      expect(storage.getItem(progressKey)).toBe(CUT);
      const { refusedTexts, unsaved } = watch.getState();
      expect(Object.keys(refusedTexts).sort()).toEqual([progressKey, at(startedAt)]);
      expect(JSON.parse(refusedTexts[progressKey]!)).toMatchObject({ state: { coins: 35 } });
      expect(unsaved).toBe('refused');
    });

    test.each([
      ['the re-store', 35, async () => undefined],
      [
        "the store's next write",
        40,
        (s: ReturnType<typeof earnedWhileFull>) => s.progress.getState().addCoins(5),
      ],
    ])(
      'once there is room, %s keeps the copy, then writes the record; a stop at any write loses neither',
      async (_, coins, first) => {
        const stores = earnedWhileFull();
        const { storage, log, items, deps, watch, startedAt } = stores;
        storage.full = false;
        const left = statesAfterEachChange(storage);
        log.length = 0;
        await first(stores);
        await recoverSaves(deps, {
          holds: async () => ({ checked: true, missing: [] }),
          pause: async () => true,
        });

        const writes = log
          .filter((line) => line.startsWith('set'))
          .map((line) => line.split('=')[0]);
        expect(writes.indexOf(`set ${at(startedAt)}`)).toBeLessThan(
          writes.indexOf(`set ${progressKey}`),
        );
        expect(JSON.parse(items.get(progressKey)!)).toMatchObject({ state: { coins } });
        expect(Object.fromEntries(copiesOf(Object.fromEntries(items)))).toEqual({
          [at('2026-02-02T00:00:00.000Z')]: 'second',
          [at('2026-02-03T00:00:00.000Z')]: 'third',
          [at(startedAt)]: CUT,
        });
        expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {} });
        for (const state of left) {
          // The re-store may leave a space after a text it stores again.
          const texts = [state[progressKey], ...copiesOf(state).map(([, text]) => text)];
          expect(texts.map((text) => text?.replace(/ $/, ''))).toContain(CUT);
          expect(copiesOf(state).length).toBeLessThanOrEqual(4);
        }
        // The next start reads the record whole and keeps nothing more aside.
        const next = createTestStores(Object.fromEntries(items));
        expect(next.progress.getState().coins).toBe(coins);
        expect(copiesOf(Object.fromEntries(next.storage.items))).toHaveLength(3);
      },
    );
  });
});
