import { createTestStores, manualClock } from '../../testing/testStores';
import { DEFAULT_EXPERIENCE, EXPERIENCE_KEY } from '../records/experienceRecord';
import { judgeRecord } from '../records/recordConditions';
import { DEFAULT_PROGRESS } from '../records/progressRules';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../records/registryRecord';
import { asideKeys } from './recordAside';
import { restoreFromCopies } from './restoreFromCopies';
import { createStorageWatch } from './storageWatch';
import { memoryStorage } from './storeDeps';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const anProgress = profileScopedKey(PROGRESS_KEY, AN);
const anInventory = profileScopedKey(INVENTORY_KEY, AN);
const record = (state: object) => JSON.stringify({ state, version: 0 });
const DONE = { completed: true, bestScore: 1, stars: 3 };
const progress = (coins: number, lessons: object, best = { de: 0, vua: 0, kho: 0 }) =>
  record({
    ...DEFAULT_PROGRESS,
    releaseInitialized: true,
    coins,
    duaTinhNhamBestScore: best,
    lessons,
  });
const inventory = (pet: string | null) =>
  record({ ownedItemIds: ['meo'], equipped: { look: null, background: null, pet } });
const registry = (binhAvatar: string | null) =>
  JSON.stringify({
    profiles: [
      { id: AN, name: 'An', avatar: 'an.png', createdAt: '2026-01-01' },
      { id: BINH, name: 'Bình', avatar: binhAvatar, createdAt: '2026-01-02' },
    ],
    activeProfileId: AN,
  });
const experience = (celebrate: string | null) =>
  record({ ...DEFAULT_EXPERIENCE, sfx: { correct: 'dung.ogg', wrong: null, celebrate } });

type Step = string | number;
/** `text` (a JSON text) without the member at `path`. */
function lackingAt(text: string, path: readonly Step[]): string {
  const value = JSON.parse(text) as Record<Step, Record<Step, unknown>>;
  const parent = path
    .slice(0, -1)
    .reduce<Record<Step, unknown>>((v, step) => v[step] as never, value);
  delete parent[path.at(-1)!];
  return JSON.stringify(value);
}
const at = (text: string | null, path: readonly Step[]): unknown =>
  path.reduce<unknown>((v, step) => (v as Record<Step, unknown>)[step], JSON.parse(text!));

const YESTERDAY = new Date(2026, 11, 15, 18, 20).getTime();
const LAST_WEEK = new Date(2026, 11, 9, 8, 0).getTime();

/** A start over `stored` whose host holds `copies` (newest first): what it leaves, once the restore is done. */
async function startOver(stored: Record<string, string>, copies: Record<string, string>[]) {
  const storage = memoryStorage(stored);
  const deps = { storage, clock: manualClock('2026-12-16'), watch: createStorageWatch() };
  const taken = [YESTERDAY, LAST_WEEK];
  const answer = copies.map((records, i) => ({ taken_at_ms: taken[i]!, records }));
  const restored = await restoreFromCopies(deps, () =>
    Promise.resolve({ checked: true, copies: answer }),
  );
  return { storage, deps, restored };
}

// An since the copies were taken: 130 coins, and lesson 1.2 done.
const AN_SINCE = progress(130, { '1.1': DONE, '1.2': DONE }, { de: 2, vua: 5, kho: 9 });
// The copies: yesterday's lacking the same member (whole all the same), last week's holding it.
const AN_BEFORE = progress(100, { '1.1': { ...DONE, bestScore: 0.8 } }, { de: 1, vua: 4, kho: 7 });

describe('a member a record lacks, at any depth', () => {
  test('a new lesson entry without "completed": An keeps her 130 coins and both lessons, the entry read as done; nothing kept aside or told', async () => {
    const stored = lackingAt(AN_SINCE, ['state', 'lessons', '1.2', 'completed']);
    const { storage, deps, restored } = await startOver({ [anProgress]: stored }, [
      { [anProgress]: AN_BEFORE },
    ]);
    expect(restored).toEqual([]);
    expect(storage.getItem(anProgress)).toBe(stored);
    const after = createTestStores({}, '2026-12-16', storage, deps.watch);
    expect(after.progress.getState()).toMatchObject({
      coins: 130,
      lessons: { '1.1': DONE, '1.2': DONE },
    });
    expect(after.watch.getState().unreadableKeys).toEqual([]);
    expect(asideKeys(storage, anProgress)).toEqual([]);
  });

  test.each([
    [
      'an entry of the lessons',
      anProgress,
      AN_SINCE,
      ['state', 'lessons', '1.1', 'bestScore'],
      0.8,
    ],
    [
      'a best score of the mental race',
      anProgress,
      AN_SINCE,
      ['state', 'duaTinhNhamBestScore', 'kho'],
      7,
    ],
    ['what a child wears', anInventory, inventory('rua'), ['state', 'equipped', 'pet'], 'meo'],
    [
      "a child's profile in the registry",
      PROFILES_KEY,
      registry('binh.png'),
      ['profiles', 1, 'avatar'],
      'bi.png',
    ],
    [
      'the sounds',
      EXPERIENCE_KEY,
      experience('yay.ogg'),
      ['state', 'sfx', 'celebrate'],
      'hoan-ho.ogg',
    ],
  ])(
    'a member of %s: from the newest copy holding it, everything else as stored',
    async (_, key, whole, path, fromCopy) => {
      const before: Record<string, string> = {
        [anProgress]: AN_BEFORE,
        [anInventory]: inventory('meo'),
        [PROFILES_KEY]: registry('bi.png'),
        [EXPERIENCE_KEY]: experience('hoan-ho.ogg'),
      };
      const stored = lackingAt(whole, path);
      const { storage, restored } = await startOver({ ...before, [key]: stored }, [
        { [key]: lackingAt(before[key]!, path) },
        before,
      ]);
      expect(restored).toEqual([]);
      const after = storage.getItem(key);
      expect(at(after, path)).toBe(fromCopy);
      expect(lackingAt(after!, path)).toBe(stored);
      expect(judgeRecord(key, after)).toMatchObject({ condition: 'sound', lacking: [] });
    },
  );

  test.each([
    ['"yes" for "completed"', '"completed":true', '"completed":"yes"'],
    ['no entry, but a number', '"1.2":{"completed":true,"bestScore":1,"stars":3}', '"1.2":5'],
  ])('a lesson entry with %s is still damage: put back from the copy', async (_, from, to) => {
    const { storage, restored } = await startOver({ [anProgress]: AN_SINCE.replace(from, to) }, [
      { [anProgress]: AN_BEFORE },
    ]);
    expect(restored).toEqual([anProgress]);
    expect(storage.getItem(anProgress)).toBe(AN_BEFORE);
  });
});

test('a registry read whole without the active child: the first child active, none taken from a copy naming Bình', async () => {
  const stored = lackingAt(registry('binh.png'), ['activeProfileId']);
  const naming = JSON.stringify({ ...JSON.parse(registry('binh.png')), activeProfileId: BINH });
  const { storage, deps, restored } = await startOver({ [PROFILES_KEY]: stored }, [
    { [PROFILES_KEY]: naming },
  ]);
  expect(restored).toEqual([]);
  expect(storage.getItem(PROFILES_KEY)).toBe(stored);
  const after = createTestStores({}, '2026-12-16', storage, deps.watch);
  expect(after.profiles.getState().activeProfileId).toBe(AN);
});
