import { createTestStores } from '../../testing/testStores';
import {
  INVENTORY_KEY,
  PROFILES_KEY,
  PROGRESS_KEY,
  profileScope,
  profileScopedKey,
} from '../records/registryRecord';
import { judgeEveryChild } from './judgeEveryChild';
import { asideKeys, UNREADABLE_INFIX } from './recordAside';
import { damageDigest, SEEN_DAMAGE_KEY } from './seenDamage';
import { memoryStorage } from './storeDeps';
import { createStorageWatch } from './storageWatch';
import { createUnreadableNotice } from './unreadableNotice';

const progressKey = profileScopedKey(PROGRESS_KEY, 'p-a');
const inventoryKey = profileScopedKey(INVENTORY_KEY, 'p-a');
const REGISTRY = JSON.stringify({
  profiles: [{ id: 'p-a', name: 'Lan', avatar: null, createdAt: '2026-01-01' }],
  activeProfileId: 'p-a',
});
const PROGRESS = JSON.stringify({
  state: { coins: 480, totalStars: 48, releaseInitialized: true },
  version: 0,
});
const CUT = PROGRESS.slice(0, -12);

const keysTold = (notice: ReturnType<typeof createUnreadableNotice>) =>
  notice.findingsToTell().map(({ key }) => key);

/** A start of the page over `items` (the local storage a closed run left). */
function start(items: Record<string, string>) {
  const stores = createTestStores(items);
  const notice = createUnreadableNotice(stores.deps);
  const left = () => Object.fromEntries(stores.storage.items);
  return { ...stores, notice, left };
}

const firstStart = (records: Record<string, string>) =>
  start({ [PROFILES_KEY]: REGISTRY, ...records });

/** The acknowledged entries of the seen record in `items`. */
const seenIn = (items: Record<string, string>): Record<string, string[]> =>
  JSON.parse(items[SEEN_DAMAGE_KEY]!).state.seen;

/** A first start over a cut progress record, where the child then earns coins. */
function playedOnCutProgress() {
  const first = firstStart({ [progressKey]: CUT });
  first.progress.getState().addCoins(5);
  return first;
}

describe('the unreadable-record notice across starts', () => {
  test('closed without "Đã hiểu" after the child played on: told again from the copy aside', () => {
    const first = firstStart({ [progressKey]: CUT });
    expect(keysTold(first.notice)).toEqual([progressKey]);
    first.progress.getState().addCoins(5);
    expect(first.storage.getItem(progressKey)).toContain('"coins":5');
    expect(keysTold(first.notice)).toEqual([progressKey]);

    const second = start(first.left());
    expect(second.watch.getState().unreadableKeys).toEqual([]);
    expect(keysTold(second.notice)).toEqual([progressKey]);
    second.notice.acknowledge();
    expect(keysTold(second.notice)).toEqual([]);

    const third = start(second.left());
    expect(keysTold(third.notice)).toEqual([]);
    expect(asideKeys(third.storage, progressKey)).toHaveLength(1);
  });

  test('a new unreadable record after "Đã hiểu" is told, alone', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();

    const second = start({ ...first.left(), [inventoryKey]: '{"state":' });
    expect(keysTold(second.notice)).toEqual([inventoryKey]);
    second.inventory.getState().equip('pet', 'cat');
    expect(keysTold(start(second.left()).notice)).toEqual([inventoryKey]);
  });

  test('the same record damaged again, differently: told again', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();

    const second = start({ ...first.left(), [progressKey]: '[1, 2]' });
    expect(keysTold(second.notice)).toEqual([progressKey]);
  });

  test('an acknowledgement storage refuses: not told again in this run, told at the next start', () => {
    const first = playedOnCutProgress();
    const take = first.storage.setItem;
    first.storage.setItem = (key, value) => {
      if (key === SEEN_DAMAGE_KEY) throw new DOMException('full', 'QuotaExceededError');
      take(key, value);
    };
    first.notice.acknowledge();
    expect(keysTold(first.notice)).toEqual([]);
    expect(first.watch.getState().unsaved).toBe('refused');
    expect(keysTold(start(first.left()).notice)).toEqual([progressKey]);
  });

  test('an unreadable acknowledgement counts as none', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();
    const second = start({ ...first.left(), [SEEN_DAMAGE_KEY]: '{"state":{"seen":[' });
    expect(keysTold(second.notice)).toEqual([progressKey]);
  });

  test('entries of copies no longer stored go at the next "Đã hiểu"; the rest stay', () => {
    const first = firstStart({ [progressKey]: CUT, [inventoryKey]: '{"state":' });
    first.notice.acknowledge();
    expect(seenIn(first.left())).toEqual({
      [inventoryKey]: asideKeys(first.storage, inventoryKey),
      [progressKey]: asideKeys(first.storage, progressKey),
    });

    // The inventory's copy is removed by hand.
    const items = first.left();
    for (const aside of asideKeys(first.storage, inventoryKey)) delete items[aside];
    const second = start({ ...items, [PROFILES_KEY]: '{"profiles":' });
    expect(keysTold(second.notice)).toEqual([PROFILES_KEY]);
    second.notice.acknowledge();
    expect(Object.keys(seenIn(second.left())).sort()).toEqual([PROFILES_KEY, progressKey].sort());
    expect(keysTold(start(second.left()).notice)).toEqual([]);
  });
});

/** The progress record a child with `coins` leaves. */
const progressWith = (coins: number) => {
  const { progress, storage } = firstStart({});
  progress.getState().addCoins(coins);
  return storage.getItem(progressKey)!;
};

describe('a damage found again at a later start', () => {
  test.each([
    ['emptied again', () => '', () => ''],
    ['cut at the same place again', () => CUT, () => CUT],
    [
      'cut at 40 characters again, after the child played on to 250 coins',
      () => progressWith(0).slice(0, 40),
      () => progressWith(250).slice(0, 40),
    ],
  ])('%s: told again, and silent once acknowledged', (_, damage, sameDamage) => {
    expect(damage()).toBe(sameDamage());
    const first = firstStart({ [progressKey]: damage() });
    expect(keysTold(first.notice)).toEqual([progressKey]);
    first.notice.acknowledge();
    first.progress.getState().addCoins(250);

    const second = start(first.left());
    expect(keysTold(second.notice)).toEqual([]);
    expect(second.progress.getState().coins).toBe(250);

    const third = start({ ...second.left(), [progressKey]: sameDamage() });
    expect(keysTold(third.notice)).toEqual([progressKey]);
    expect(asideKeys(third.storage, progressKey)).toHaveLength(1);
    third.notice.acknowledge();
    expect(keysTold(start(third.left()).notice)).toEqual([]);
  });

  test('a space a stopped re-store left after a copy acknowledged is no new finding', () => {
    const first = firstStart({ [progressKey]: CUT });
    first.notice.acknowledge();
    const items = first.left();
    const [aside] = asideKeys(first.storage, progressKey);
    expect(keysTold(start({ ...items, [aside!]: `${CUT} ` }).notice)).toEqual([]);
  });
});

describe("the earlier release's acknowledgements (digests of damaged texts)", () => {
  const asideName = `${progressKey}${UNREADABLE_INFIX}2026-02-01T00:00:00.000Z`;
  const legacySeen = (key: string, text: string) =>
    JSON.stringify({ state: { seen: { [key]: [damageDigest(text)] } }, version: 0 });

  test.each([
    ['as it was', CUT],
    ['with the space a stopped re-store leaves', `${CUT} `],
  ])('still silence the copy they match (%s)', (_, kept) => {
    const first = firstStart({
      [asideName]: kept,
      [SEEN_DAMAGE_KEY]: legacySeen(progressKey, CUT),
    });
    expect(keysTold(first.notice)).toEqual([]);
    first.notice.acknowledge();
    expect(seenIn(first.left())).toEqual({ [progressKey]: [asideName] });
    expect(keysTold(start(first.left()).notice)).toEqual([]);
  });

  test('never silence a new finding of the same text; a copy of another record stays silent', () => {
    const inventoryAside = `${inventoryKey}${UNREADABLE_INFIX}2026-02-01T00:00:00.000Z`;
    const seen = JSON.stringify({
      state: { seen: { [progressKey]: [damageDigest(CUT)], [inventoryKey]: [damageDigest('{')] } },
      version: 0,
    });
    const first = firstStart({
      [asideName]: CUT,
      [inventoryAside]: '{',
      [SEEN_DAMAGE_KEY]: seen,
      [progressKey]: CUT,
    });
    expect(keysTold(first.notice)).toEqual([progressKey]);
    // Turned into names before the new copy was made.
    expect(seenIn(first.left())).toEqual({
      [inventoryKey]: [inventoryAside],
      [progressKey]: [asideName],
    });
    expect(keysTold(start(first.left()).notice)).toEqual([progressKey]);
  });
});

describe("a damage beside a later release's record, a child not active", () => {
  const binhProgress = profileScopedKey(PROGRESS_KEY, 'p-b');
  const binhInventory = profileScopedKey(INVENTORY_KEY, 'p-b');
  const NEWER_INVENTORY = JSON.stringify({ state: { ownedItemIds: ['hat'] }, version: 1 });
  const FAMILY = {
    [PROFILES_KEY]: JSON.stringify({
      profiles: [
        { id: 'p-a', name: 'An', avatar: null, createdAt: '2026-01-01' },
        { id: 'p-b', name: 'Bình', avatar: null, createdAt: '2026-01-01' },
      ],
      activeProfileId: 'p-a',
    }),
    [binhProgress]: CUT,
    [binhInventory]: NEWER_INVENTORY,
  };

  /** A start as the page's boot makes it: every child's records judged, then the stores load. */
  function boot(items: Record<string, string>) {
    const storage = memoryStorage(items);
    const watch = createStorageWatch();
    judgeEveryChild({ storage, watch, clock: { now: () => 0 } }, ['p-a', 'p-b']);
    const stores = createTestStores({}, '2026-12-16', storage, watch);
    const notice = createUnreadableNotice(stores.deps);
    const told = () => notice.findingsToTell().map(({ key, outcome }) => [key, outcome.kind]);
    return { ...stores, notice, told, left: () => Object.fromEntries(storage.items) };
  }

  test('held from the start and kept as it is; told once across starts, Bình picked or not', () => {
    const first = boot(FAMILY);
    expect(first.watch.getState().newerScopes).toEqual([profileScope('p-b')]);
    expect(first.told()).toEqual([[binhProgress, 'keptAsItIs']]);
    first.notice.acknowledge();

    const second = boot(first.left());
    expect(second.told()).toEqual([]);
    second.profiles.getState().setActiveProfile('p-b');
    expect(second.progress.getState().coins).toBe(0);
    expect(second.told()).toEqual([]);

    const third = boot(second.left());
    expect(third.told()).toEqual([]);
    expect(third.storage.getItem(binhProgress)).toBe(CUT);
    expect(third.storage.getItem(binhInventory)).toBe(NEWER_INVENTORY);
    expect(asideKeys(third.storage, binhProgress)).toEqual([]);
  });

  test('another damaged text in its place is a new finding; a mended one lets its entry go', () => {
    const first = boot(FAMILY);
    first.notice.acknowledge();
    const recut = boot({ ...first.left(), [binhProgress]: CUT.slice(0, 20) });
    expect(recut.told()).toEqual([[binhProgress, 'keptAsItIs']]);

    // The later release mends it; the next "Đã hiểu" (of another finding) forgets the entry.
    const mended = boot({ ...recut.left(), [binhProgress]: PROGRESS, [inventoryKey]: '{' });
    expect(mended.told()).toEqual([[inventoryKey, 'notRestored']]);
    mended.notice.acknowledge();
    expect(Object.keys(seenIn(mended.left()))).toEqual([inventoryKey]);
  });
});
