import { recordingStorage, statesAfterEachChange } from '../../testing/recordingStorage';
import { createTestStores, manualClock } from '../../testing/testStores';
import {
  INVENTORY_KEY,
  parseRegistry,
  PROFILES_KEY,
  PROGRESS_KEY,
  profileScopedKey,
} from '../records/registryRecord';
import { judgeEveryChild } from './judgeEveryChild';
import { asideKeys, UNREADABLE_INFIX } from './recordAside';
import { resaveRecords, unconfirmedKeys } from './resaveRecords';
import { createStorageWatch } from './storageWatch';
import { createUnreadableNotice } from './unreadableNotice';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const anProgress = profileScopedKey(PROGRESS_KEY, AN);
const binhProgress = profileScopedKey(PROGRESS_KEY, BINH);
const binhInventory = profileScopedKey(INVENTORY_KEY, BINH);
const record = (state: object, version = 0) => JSON.stringify({ state, version });
const progress = (coins: number) =>
  record({
    coins,
    totalStars: 9,
    lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 } },
    releaseInitialized: true,
  });
const HAT = record({
  ownedItemIds: ['hat'],
  equipped: { look: 'hat', background: null, pet: null },
});
const registry = (activeProfileId: string) =>
  JSON.stringify({
    profiles: [
      { id: AN, name: 'An', avatar: null, createdAt: '2026-01-01' },
      { id: BINH, name: 'Bình', avatar: null, createdAt: '2026-01-01' },
    ],
    activeProfileId,
  });
// A family of two with no copy: An's progress and Bình's purchases cut, Bình active.
const FAMILY = {
  [PROFILES_KEY]: registry(BINH),
  [anProgress]: progress(100).slice(0, 30),
  [binhProgress]: progress(200),
  [binhInventory]: HAT.slice(0, 25),
};

/**
 * A start over `stored`, as the page's boot makes it: every child listed has
 * its records judged, then the stores load for the active child.
 */
function start(stored: Record<string, string>, refuses: (key: string) => boolean = () => false) {
  const { storage, log } = recordingStorage(stored);
  storage.refuses = refuses;
  const deps = { storage, clock: manualClock('2026-12-16'), watch: createStorageWatch() };
  const left = statesAfterEachChange(storage);
  const listed = parseRegistry(storage.getItem(PROFILES_KEY)).registry?.profiles ?? [];
  const found = judgeEveryChild(
    deps,
    listed.map((p) => p.id),
  );
  const stores = () => createTestStores({}, '2026-12-16', storage, deps.watch);
  const notice = createUnreadableNotice(deps);
  const told = () => notice.findingsToTell().map(({ key, damage }) => [key, damage]);
  return { storage, deps, log, left, found, stores, notice, told };
}

const asideTexts = (storage: Parameters<typeof asideKeys>[0], key: string) =>
  asideKeys(storage, key).map((name) => storage.getItem(name));

test('a child not active: its cut progress kept aside and written over at the start, told at once and once only', () => {
  const first = start(FAMILY);
  expect(first.found).toEqual([anProgress, binhInventory]);
  const told = [
    [anProgress, 'nothingRead'],
    [binhInventory, 'nothingRead'],
  ];
  expect(first.told()).toEqual(told);
  expect(asideTexts(first.storage, anProgress)).toEqual([FAMILY[anProgress]]);
  expect(JSON.parse(first.storage.getItem(anProgress)!).state).toMatchObject({
    coins: 0,
    releaseInitialized: true,
  });

  // Bình's stores load, then An is picked: her record reads whole, nothing told twice.
  const stores = first.stores();
  stores.profiles.getState().setActiveProfile(AN);
  expect(stores.progress.getState().coins).toBe(0);
  expect(first.deps.watch.getState().unreadableKeys).toEqual([anProgress, binhInventory]);
  expect(first.told()).toEqual(told);
  expect(asideKeys(first.storage, anProgress)).toHaveLength(1);

  // Closed without "Đã hiểu": the next start tells both again; after it, neither.
  const second = start(Object.fromEntries(first.storage.items));
  expect(second.found).toEqual([]);
  expect(second.told()).toEqual(told);
  second.notice.acknowledge();
  expect(start(Object.fromEntries(second.storage.items)).told()).toEqual([]);
});

describe('written over as its store writes it at its load', () => {
  const later = { completedAt: '2026-02-01' };
  test.each([
    ['cut short', progress(100).slice(0, 40)],
    [
      'a field of the wrong type, beside one of a later release',
      record({ coins: '100', totalStars: 9, ...later }),
    ],
    ['a version that is not 0', progress(100).replace('"version":0', '"version":-1')],
    ['a lesson entry the reader drops', progress(100).replace('"stars":3', '"stars":"3"')],
    ['not an object', '[100, 9]'],
  ])('%s', (_, damaged) => {
    const judged = start({ ...FAMILY, [anProgress]: damaged });
    // The same record, An active and read by her store without the judging.
    const byStore = createTestStores({
      ...FAMILY,
      [anProgress]: damaged,
      [PROFILES_KEY]: registry(AN),
    });
    expect(byStore.storage.getItem(anProgress)).not.toBe(damaged);
    expect(judged.storage.getItem(anProgress)).toBe(byStore.storage.getItem(anProgress));
  });
});

test('a child whose records a later release wrote: nothing written, the damage noted', () => {
  const newer = record({ ownedItemIds: ['hat'] }, 1);
  const anInventory = profileScopedKey(INVENTORY_KEY, AN);
  const stored = { ...FAMILY, [anInventory]: newer };
  const { storage, found, told } = start(stored);
  expect(found).toEqual([anProgress, binhInventory]);
  expect(told()).toEqual([
    [anProgress, 'nothingRead'],
    [binhInventory, 'nothingRead'],
  ]);
  expect(storage.getItem(anProgress)).toBe(FAMILY[anProgress]);
  expect(storage.getItem(anInventory)).toBe(newer);
  expect(asideKeys(storage, anProgress)).toEqual([]);
});

test('storage refusing the copy aside: the record stays cut, its store reads it written over, stored with room copy first', () => {
  const isAside = (key: string) => key.includes(UNREADABLE_INFIX);
  const { storage, deps, log, stores, told } = start(FAMILY, isAside);
  expect(storage.getItem(anProgress)).toBe(FAMILY[anProgress]);
  expect(told()).toEqual([
    [anProgress, 'nothingRead'],
    [binhInventory, 'nothingRead'],
  ]);
  const loaded = stores();
  loaded.profiles.getState().setActiveProfile(AN);
  expect(loaded.progress.getState().coins).toBe(0);
  expect(storage.getItem(anProgress)).toBe(FAMILY[anProgress]);

  storage.refuses = () => false;
  log.length = 0;
  expect(resaveRecords(deps, unconfirmedKeys(deps.watch, false))).toBe(true);
  expect(asideTexts(storage, anProgress)).toEqual([FAMILY[anProgress]]);
  expect(JSON.parse(storage.getItem(anProgress)!).state.coins).toBe(0);
  const written = log.map((line) => line.slice(4, line.indexOf('=')));
  expect(written.findIndex(isAside)).toBeLessThan(written.indexOf(anProgress));
});

test('a stop at any step of the judging: the next start keeps the cut text once and tells it', () => {
  const { left } = start(FAMILY);
  expect(left.length).toBeGreaterThan(2);
  for (const stored of left) {
    const next = start(stored);
    expect(next.told()).toEqual([
      [anProgress, 'nothingRead'],
      [binhInventory, 'nothingRead'],
    ]);
    expect(asideTexts(next.storage, anProgress)).toEqual([FAMILY[anProgress]]);
    expect(JSON.parse(next.storage.getItem(anProgress)!).state.coins).toBe(0);
  }
});
