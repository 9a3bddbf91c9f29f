import { createTestStores } from '../testing/testStores';
import { INVENTORY_KEY, PROFILES_KEY, PROGRESS_KEY, profileScopedKey } from './profileRegistry';
import { asideKeys } from './recordAside';
import { SEEN_DAMAGE_KEY } from './seenDamage';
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

/** A start of the page over `items` (the local storage a closed run left). */
function start(items: Record<string, string>) {
  const stores = createTestStores(items);
  const notice = createUnreadableNotice(stores.deps);
  const left = () => Object.fromEntries(stores.storage.items);
  return { ...stores, notice, left };
}

const firstStart = (records: Record<string, string>) =>
  start({ [PROFILES_KEY]: REGISTRY, ...records });

/** A first start over a cut progress record, where the child then earns coins. */
function playedOnCutProgress() {
  const first = firstStart({ [progressKey]: CUT });
  first.progress.getState().addCoins(5);
  return first;
}

describe('the unreadable-record notice across starts', () => {
  test('closed without "Đã hiểu" after the child played on: told again from the copy aside', () => {
    const first = firstStart({ [progressKey]: CUT });
    expect(first.notice.recordsToTell()).toEqual([progressKey]);
    first.progress.getState().addCoins(5);
    expect(first.storage.getItem(progressKey)).toContain('"coins":5');
    expect(first.notice.recordsToTell()).toEqual([progressKey]);

    const second = start(first.left());
    expect(second.watch.getState().unreadableKeys).toEqual([]);
    expect(second.notice.recordsToTell()).toEqual([progressKey]);
    second.notice.acknowledge();
    expect(second.notice.recordsToTell()).toEqual([]);

    const third = start(second.left());
    expect(third.notice.recordsToTell()).toEqual([]);
    expect(asideKeys(third.storage, progressKey)).toHaveLength(1);
  });

  test('closed before anything was written: told again from the record in place', () => {
    const first = firstStart({ [progressKey]: CUT });
    const second = start(first.left());
    expect(second.notice.recordsToTell()).toEqual([progressKey]);
  });

  test('"Đã hiểu" before the record is written over: not told again, nor once it is kept aside', () => {
    const first = firstStart({ [progressKey]: CUT });
    first.notice.acknowledge();
    expect(first.notice.recordsToTell()).toEqual([]);

    const second = start(first.left());
    expect(second.notice.recordsToTell()).toEqual([]);
    second.progress.getState().addCoins(5);
    expect(asideKeys(second.storage, progressKey)).toHaveLength(1);
    expect(second.notice.recordsToTell()).toEqual([]);
    expect(start(second.left()).notice.recordsToTell()).toEqual([]);
  });

  test('a new unreadable record after "Đã hiểu" is told, alone', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();

    const second = start({ ...first.left(), [inventoryKey]: '{"state":' });
    expect(second.notice.recordsToTell()).toEqual([inventoryKey]);
    second.inventory.getState().equip('pet', 'cat');
    expect(start(second.left()).notice.recordsToTell()).toEqual([inventoryKey]);
  });

  test('the same record damaged again, differently: told again', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();

    const second = start({ ...first.left(), [progressKey]: '[1, 2]' });
    expect(second.notice.recordsToTell()).toEqual([progressKey]);
  });

  test('an acknowledgement storage refuses: not told again in this run, told at the next start', () => {
    const first = playedOnCutProgress();
    const take = first.storage.setItem;
    first.storage.setItem = (key, value) => {
      if (key === SEEN_DAMAGE_KEY) throw new DOMException('full', 'QuotaExceededError');
      take(key, value);
    };
    first.notice.acknowledge();
    expect(first.notice.recordsToTell()).toEqual([]);
    expect(first.watch.getState().unsaved).toBe('refused');
    expect(start(first.left()).notice.recordsToTell()).toEqual([progressKey]);
  });

  test('an unreadable acknowledgement counts as none', () => {
    const first = playedOnCutProgress();
    first.notice.acknowledge();
    const second = start({ ...first.left(), [SEEN_DAMAGE_KEY]: '{"state":{"seen":[' });
    expect(second.notice.recordsToTell()).toEqual([progressKey]);
  });

  test('entries of damage no longer stored go at the next "Đã hiểu"; the rest stay', () => {
    const first = firstStart({ [progressKey]: CUT, [inventoryKey]: '{"state":' });
    first.notice.acknowledge();
    const seenAt = (items: Record<string, string>) =>
      Object.keys(JSON.parse(items[SEEN_DAMAGE_KEY]!).state.seen as object).sort();
    expect(seenAt(first.left())).toEqual([inventoryKey, progressKey].sort());

    // The inventory's damage is removed by hand; the progress stays unwritten.
    const items = first.left();
    delete items[inventoryKey];
    const second = start({ ...items, [PROFILES_KEY]: '{"profiles":' });
    expect(second.notice.recordsToTell()).toEqual([PROFILES_KEY]);
    second.notice.acknowledge();
    expect(seenAt(second.left())).toEqual([PROFILES_KEY, progressKey].sort());
    expect(start(second.left()).notice.recordsToTell()).toEqual([]);
  });
});
