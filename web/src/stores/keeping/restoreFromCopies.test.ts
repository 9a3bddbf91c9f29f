import type { LearnerStorageRecordCopy } from '../../bridge/commandTypes';
import { createTestStores, manualClock } from '../../testing/testStores';
import { PLAYER_SETTINGS_KEY } from '../records/playerSettingsRecord';
import { profileScopedKey, PROFILES_KEY, PROGRESS_KEY } from '../records/registryRecord';
import { asideKeys } from './recordAside';
import { restoreFromCopies, type AskCopies } from './restoreFromCopies';
import { readRestoredRecords, RESTORED_RECORDS_KEY } from './restoredRecords';
import { createStorageWatch } from './storageWatch';
import { memoryStorage } from './storeDeps';
import { createUnreadableNotice } from './unreadableNotice';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const anProgress = profileScopedKey(PROGRESS_KEY, AN);
const binhProgress = profileScopedKey(PROGRESS_KEY, BINH);
const record = (state: object, version = 0) => JSON.stringify({ state, version });
const progress = (coins: number) =>
  record({ coins, lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 } } });
const registry = (...children: [string, string][]) =>
  JSON.stringify({
    profiles: children.map(([id, name]) => ({ id, name, avatar: null, createdAt: '2026-01-01' })),
    activeProfileId: children[0]![0],
  });

const FAMILY = {
  [PROFILES_KEY]: registry([AN, 'An'], [BINH, 'Bình']),
  [anProgress]: progress(100),
  [binhProgress]: progress(200),
  [PLAYER_SETTINGS_KEY]: record({ defaultReadingRate: 1.25 }),
};
const YESTERDAY = new Date(2026, 11, 15, 18, 20).getTime();
const LAST_WEEK = new Date(2026, 11, 9, 8, 0).getTime();
const copy = (takenAtMs: number, records: Record<string, string | null>) => ({
  taken_at_ms: takenAtMs,
  records,
});
// Every record whole yesterday and last week, An at fewer coins last week.
const SOUND_COPIES = [
  copy(YESTERDAY, FAMILY),
  copy(LAST_WEEK, { ...FAMILY, [anProgress]: progress(60) }),
];

function startOver(
  stored: Record<string, string>,
  answer: ((keys: string[]) => Promise<unknown>) | LearnerStorageRecordCopy[] = SOUND_COPIES,
) {
  const storage = memoryStorage(stored);
  const deps = { storage, clock: manualClock('2026-12-16'), watch: createStorageWatch() };
  const asked: string[][] = [];
  const askCopies: AskCopies = ({ keys }) => {
    asked.push(keys);
    return (
      Array.isArray(answer) ? Promise.resolve({ checked: true, copies: answer }) : answer(keys)
    ) as ReturnType<AskCopies>;
  };
  return { storage, deps, asked, restore: () => restoreFromCopies(deps, askCopies) };
}

/** The stores a start then loads over what the restore left. */
const storesAfter = (storage: ReturnType<typeof memoryStorage>) =>
  createTestStores(Object.fromEntries(storage.items));

describe("An's progress record as the start finds it", () => {
  test.each([
    ['cut', progress(100).slice(0, 40)],
    ['emptied', ''],
    ['not JSON', 'coins: 100'],
    ['of the wrong shape', record({ coins: 'một trăm', lessons: 5 })],
  ])('%s: back from the newest copy, its text kept aside, the copy noted', async (_, damaged) => {
    const { storage, deps, asked, restore } = startOver({ ...FAMILY, [anProgress]: damaged });
    expect(await restore()).toEqual([anProgress]);
    expect(asked).toEqual([[anProgress]]);
    expect(storage.getItem(anProgress)).toBe(progress(100));
    const [aside, ...more] = asideKeys(storage, anProgress);
    expect(more).toEqual([]);
    expect(storage.getItem(aside!)).toBe(damaged);
    expect(readRestoredRecords(deps)).toEqual(new Map([[aside, YESTERDAY]]));
    const after = storesAfter(storage);
    expect(after.progress.getState().coins).toBe(100);
    expect(after.watch.getState().unreadableKeys).toEqual([]);
  });

  test.each([
    ['sound', progress(100)],
    ['absent', null],
    ['written by a later release', record({ coins: 'một trăm' }, 1)],
  ])('%s: left as it is, and the host is not asked', async (_, text) => {
    const stored = { ...FAMILY, [anProgress]: text };
    const { storage, asked, restore } = startOver(
      Object.fromEntries(Object.entries(stored).filter(([, t]) => t !== null)) as Record<
        string,
        string
      >,
    );
    expect(await restore()).toEqual([]);
    expect(asked).toEqual([]);
    expect(storage.getItem(anProgress)).toBe(text);
    expect(storage.items.size).toBe(Object.keys(FAMILY).length - Number(text === null));
  });
});

describe('which copy brings a cut record back', () => {
  const cut = { ...FAMILY, [anProgress]: progress(100).slice(0, 40) };

  test.each([
    ['the newest cut too', progress(100).slice(0, 30)],
    ['the newest of a later release', record({ coins: 100 }, 1)],
    ['the newest without it', null],
  ])('%s: the older whole one, and its time', async (_, newest) => {
    const copies = [copy(YESTERDAY, { ...FAMILY, [anProgress]: newest }), SOUND_COPIES[1]!];
    const { storage, deps, restore } = startOver(cut, copies);
    await restore();
    expect(storage.getItem(anProgress)).toBe(progress(60));
    expect([...readRestoredRecords(deps).values()]).toEqual([LAST_WEEK]);
  });

  test.each([
    ['no copy holds it whole', () => Promise.resolve({ checked: true, copies: [] })],
    ['the host reads no copies', () => Promise.resolve({ checked: false, copies: SOUND_COPIES })],
    ['the host rejects', () => Promise.reject(new Error('Command not found'))],
    ['the host answers another form', () => Promise.resolve({ copies: 'x' })],
  ])('%s: left to its store, which keeps what it reads', async (_, answer) => {
    const { storage, deps, restore } = startOver(cut, answer);
    expect(await restore()).toEqual([]);
    expect(storage.getItem(anProgress)).toBe(cut[anProgress]);
    expect(readRestoredRecords(deps).size).toBe(0);
    const after = storesAfter(storage);
    expect(after.progress.getState().coins).toBe(0);
    expect(after.watch.getState().unreadableKeys).toEqual([anProgress]);
  });
});

test('a cut registry comes back from a copy from before a child was added, listing them too', async () => {
  const copies = [copy(YESTERDAY, { [PROFILES_KEY]: registry([AN, 'An']) })];
  const { storage, restore } = startOver(
    { ...FAMILY, [PROFILES_KEY]: '{"profiles":[{"id"' },
    copies,
  );
  expect(await restore()).toEqual([PROFILES_KEY]);
  const { profiles } = storesAfter(storage).profiles.getState();
  expect(profiles.map((p) => p.name)).toEqual(['An', 'Bé 2']);
});

test('several damaged records: one question, each from its own newest whole copy', async () => {
  const damaged = { ...FAMILY, [anProgress]: '', [PLAYER_SETTINGS_KEY]: '{"state":' };
  const copies = [copy(YESTERDAY, { [anProgress]: progress(100) }), SOUND_COPIES[1]!];
  const { storage, asked, restore } = startOver(damaged, copies);
  expect(await restore()).toEqual([anProgress, PLAYER_SETTINGS_KEY]);
  expect(asked).toHaveLength(1);
  expect(storage.getItem(PLAYER_SETTINGS_KEY)).toBe(FAMILY[PLAYER_SETTINGS_KEY]);
});

describe('the faults on the way', () => {
  const cut = { ...FAMILY, [anProgress]: progress(100).slice(0, 40) };

  test('storage refusing the copy aside: the damaged record is not written over', async () => {
    const { storage, restore } = startOver(cut);
    storage.setItem = (key) => {
      throw new DOMException(`no room for ${key}`, 'QuotaExceededError');
    };
    expect(await restore()).toEqual([]);
    expect(storage.getItem(anProgress)).toBe(cut[anProgress]);
  });

  test('storage refusing the note of the copy: the record comes back all the same, and is told with its time', async () => {
    const { storage, deps, restore } = startOver(cut);
    const take = storage.setItem;
    storage.setItem = (key, value) => {
      if (key === RESTORED_RECORDS_KEY) throw new DOMException('full', 'QuotaExceededError');
      take(key, value);
    };
    await restore();
    expect(storage.getItem(anProgress)).toBe(progress(100));
    expect(createUnreadableNotice(deps).findingsToTell()).toEqual([
      { key: anProgress, outcome: { kind: 'restored', fromMs: YESTERDAY } },
    ]);
  });

  test('a stop after the copy aside, before the record: the next start puts it back and tells', async () => {
    const first = startOver(cut);
    const take = first.storage.setItem;
    let left: Record<string, string> | undefined;
    first.storage.setItem = (key, value) => {
      if (key === anProgress) left ??= Object.fromEntries(first.storage.items);
      else take(key, value);
    };
    await first.restore();
    expect(asideKeys(first.storage, anProgress)).toHaveLength(1);

    const next = startOver(left!);
    next.deps.clock.set('2026-12-17');
    await next.restore();
    expect(next.storage.getItem(anProgress)).toBe(progress(100));
    const [aside, ...more] = asideKeys(next.storage, anProgress);
    expect(more).toEqual([]);
    expect(readRestoredRecords(next.deps)).toEqual(new Map([[aside, YESTERDAY]]));
  });
});
