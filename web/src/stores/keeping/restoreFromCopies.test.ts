import type { LearnerStorageRecordCopy } from '../../bridge/commandTypes';
import { recordingStorage, statesAfterEachChange } from '../../testing/recordingStorage';
import { createTestStores, manualClock } from '../../testing/testStores';
import { DEFAULT_PLAYER_SETTINGS, PLAYER_SETTINGS_KEY } from '../records/playerSettingsRecord';
import { DEFAULT_PROGRESS } from '../records/progressRules';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../records/registryRecord';
import { DELETED_PROFILES_KEY } from './profileDeletions';
import { asideKeys, UNREADABLE_INFIX } from './recordAside';
import { resaveRecords, unconfirmedKeys } from './resaveRecords';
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
// Records as the program writes them: every field.
const progress = (coins: number) =>
  record({
    ...DEFAULT_PROGRESS,
    releaseInitialized: true,
    coins,
    lessons: { '1.1': { completed: true, bestScore: 1, stars: 3 } },
  });
const registry = (...children: [string, string][]) =>
  JSON.stringify({
    profiles: children.map(([id, name]) => ({ id, name, avatar: null, createdAt: '2026-01-01' })),
    activeProfileId: children[0]![0],
  });

const FAMILY = {
  [PROFILES_KEY]: registry([AN, 'An'], [BINH, 'Bình']),
  [anProgress]: progress(100),
  [binhProgress]: progress(200),
  [PLAYER_SETTINGS_KEY]: record({ ...DEFAULT_PLAYER_SETTINGS, defaultReadingRate: 1.25 }),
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
    [
      'nested deeper than it can be written again',
      progress(130).replace(
        '"stars":3',
        `"stars":3,"x":${'['.repeat(60_000)}${']'.repeat(60_000)}`,
      ),
    ],
  ])('%s: back from the newest copy, its text kept aside, the copy noted', async (_, damaged) => {
    const { storage, deps, asked, restore } = startOver({ ...FAMILY, [anProgress]: damaged });
    expect(await restore()).toEqual([anProgress]);
    expect(asked).toEqual([[anProgress]]);
    expect(storage.getItem(anProgress)).toBe(progress(100));
    const [aside, ...more] = asideKeys(storage, anProgress);
    expect(more).toEqual([]);
    expect(storage.getItem(aside!)).toBe(damaged);
    expect(readRestoredRecords(deps)?.restored).toEqual(new Map([[aside, YESTERDAY]]));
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
    expect([...readRestoredRecords(deps)!.restored.values()]).toEqual([LAST_WEEK]);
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
    expect(readRestoredRecords(deps)!.restored.size).toBe(0);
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

const without = (state: object, field: string) =>
  Object.fromEntries(Object.entries(state).filter(([name]) => name !== field));
/** What became of each record the notice tells of. */
const findings = (deps: Parameters<typeof createUnreadableNotice>[0]) =>
  createUnreadableNotice(deps)
    .findingsToTell()
    .map(({ key, outcome }) => ({ key, outcome }));

describe('the single-child records, damaged before their move into the first profile', () => {
  // As the single-child release wrote them: named, without the release flag.
  const LAN = record(
    without(JSON.parse(progress(480)).state as object, 'releaseInitialized'),
  ).replace('"Bé Bi"', '"Lan"');
  const HAT = record({
    ownedItemIds: ['hat'],
    equipped: { look: 'hat', background: null, pet: null },
  });
  const SINGLE: Record<string, string> = { [PROGRESS_KEY]: LAN, [INVENTORY_KEY]: HAT };

  test.each([
    ['progress', PROGRESS_KEY],
    ['purchases', INVENTORY_KEY],
  ])(
    '%s cut: back from the copy, then moved: Lan keeps 480 coins and the hat, told',
    async (_, key) => {
      const stored = { ...SINGLE, [key]: SINGLE[key]!.slice(0, 40) };
      const { storage, deps, restore } = startOver(stored, [copy(YESTERDAY, SINGLE)]);
      expect(await restore()).toEqual([key]);
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.profiles.getState().profiles.map((p) => p.name)).toEqual(['Lan']);
      expect(after.progress.getState()).toMatchObject({ coins: 480, releaseInitialized: true });
      expect(after.inventory.getState().ownedItemIds).toEqual(['hat']);
      expect(findings(deps)).toEqual([{ key, outcome: { kind: 'restored', fromMs: YESTERDAY } }]);
    },
  );
});

describe("the registry absent beside the children's records", () => {
  const children = without(FAMILY, PROFILES_KEY) as Record<string, string>;
  const named = JSON.stringify({
    profiles: [
      { id: AN, name: 'An', avatar: 'an.png', createdAt: '2026-01-01' },
      { id: BINH, name: 'Bình', avatar: 'binh.png', createdAt: '2026-01-02' },
    ],
    activeProfileId: AN,
  });

  test.each([
    [
      'the newest copy holding it',
      [copy(YESTERDAY, { [PROFILES_KEY]: null }), copy(LAST_WEEK, { [PROFILES_KEY]: named })],
      [
        ['An', 'an.png'],
        ['Bình', 'binh.png'],
      ],
      { kind: 'restored', fromMs: LAST_WEEK },
    ],
    [
      'no copy holding it',
      [copy(YESTERDAY, { [PROFILES_KEY]: '{"profiles":[' })],
      [
        ['Bé 1', null],
        ['Bé 2', null],
      ],
      { kind: 'notRestored' },
    ],
  ])('%s: listed from there, and told so', async (_, copies, listed, outcome) => {
    const { storage, deps, asked, restore } = startOver(children, copies);
    await restore();
    expect(asked).toEqual([[PROFILES_KEY]]);
    const after = createTestStores({}, '2026-12-16', storage, deps.watch);
    expect(after.profiles.getState().profiles.map((p) => [p.name, p.avatar])).toEqual(listed);
    expect(after.progress.getState().coins).toBe(100);
    expect(findings(after.deps)).toEqual([{ key: PROFILES_KEY, outcome }]);
  });
});

describe("a registry no copy holds whole, beside five children's records", () => {
  // The family (An, Bình, Chi, Dũng, Dũng playing last) and the records of
  // a stray child, older than them all, with more coins.
  const [CHI, DUNG, STRAY] = ['p-1765000200000-3', 'p-1765000300000-4', 'p-1700000000000-9'];
  const played = (coins: number, day: string) =>
    record({ ...JSON.parse(progress(coins)).state, lastPlayedDate: day });
  const children = (strayPlayed: string) => ({
    [anProgress]: played(100, '2026-12-14'),
    [binhProgress]: played(200, '2026-12-12'),
    [profileScopedKey(PROGRESS_KEY, CHI)]: played(300, '2026-12-10'),
    [profileScopedKey(PROGRESS_KEY, DUNG)]: played(400, '2026-12-15'),
    [profileScopedKey(PROGRESS_KEY, STRAY)]: played(500, strayPlayed),
  });
  // Read but not whole: an entry the reader drops.
  const familyListed = JSON.stringify({
    profiles: [AN, BINH, CHI, DUNG].map((id) => ({ id, name: id, avatar: null, createdAt: '' })),
    activeProfileId: AN,
  }).replace(']', ',{"id":7}]');

  test.each([
    [
      "the copies' registry lists the family: theirs first, though the stray played since",
      [
        copy(YESTERDAY, { [PROFILES_KEY]: null }),
        copy(LAST_WEEK, { [PROFILES_KEY]: familyListed }),
      ],
      '2026-12-16',
      [AN, BINH, CHI, DUNG],
    ],
    [
      'no copy lists anyone: those who played last',
      [copy(YESTERDAY, { [PROFILES_KEY]: '{"profiles":[' })],
      '2026-03-01',
      [DUNG, AN, BINH, CHI],
    ],
    ['the host reads no copies: those who played last', [], '2026-03-01', [DUNG, AN, BINH, CHI]],
  ])('%s', async (_, copies, strayPlayed, listed) => {
    const answer = () => Promise.resolve({ checked: copies.length > 0, copies });
    for (const registry of [null, '{"profiles":[{"id"']) {
      const stored = { ...children(strayPlayed), ...(registry && { [PROFILES_KEY]: registry }) };
      const { storage, deps, restore } = startOver(stored, answer);
      expect(await restore()).toEqual([]);
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.profiles.getState().profiles.map((p) => p.id)).toEqual(listed);
      expect(findings(after.deps)).toEqual([
        { key: PROFILES_KEY, outcome: { kind: 'notRestored' } },
      ]);
    }
  });
});

describe('a registry cut mid-text after Chi was added, the newest copy holding it whole from before', () => {
  const [CHI, DUNG, EM] = ['p-1765000200000-3', 'p-1765000300000-4', 'p-1765000400000-5'];
  const profile = (id: string, name: string, avatar: string | null) => ({
    id,
    name,
    avatar,
    createdAt: '2026-01-01',
  });
  const [AN_P, BINH_P, CHI_P] = [
    profile(AN, 'An', 'an.png'),
    profile(BINH, 'Bình', 'binh.png'),
    profile(CHI, 'Chi', 'chi.png'),
  ];
  const listing = (profiles: object[], activeProfileId = AN) =>
    JSON.stringify({ profiles, activeProfileId });
  // The copy names Bình active; the stored list, An.
  const copies = (...profiles: object[]) => [
    copy(YESTERDAY, { [PROFILES_KEY]: listing(profiles, BINH) }),
  ];
  const since = listing([AN_P, BINH_P, CHI_P]);
  const renamed = listing([{ ...AN_P, name: 'An Nhiên' }, BINH_P, CHI_P]);
  const cutAfter = (text: string, part: string) => text.slice(0, text.indexOf(part) + part.length);
  const stored = (registry: string) => ({
    ...FAMILY,
    [profileScopedKey(PROGRESS_KEY, CHI)]: progress(300),
    [PROFILES_KEY]: registry,
  });
  const AN_L = ['An', 'an.png'];
  const BINH_L = ['Bình', 'binh.png'];
  // Listed again from her records.
  const CHI_UNKNOWN = ['Bé 3', null];
  const fromCopy = { kind: 'restored', fromMs: YESTERDAY };

  test.each([
    [
      "in Chi's picture: she keeps her name",
      cutAfter(since, '"chi.p'),
      [AN_L, BINH_L, ['Chi', null]],
    ],
    [
      "after Chi's profile: she keeps her picture",
      cutAfter(since, '"chi.png","createdAt":"2026-01-01"}'),
      [AN_L, BINH_L, ['Chi', 'chi.png']],
    ],
    ["in An's name: An from the copy", cutAfter(since, '"name":"A'), [AN_L, BINH_L, CHI_UNKNOWN]],
    [
      "in Bình's picture: her picture from the copy",
      cutAfter(since, '"binh.p'),
      [AN_L, BINH_L, CHI_UNKNOWN],
    ],
    [
      "An renamed, in Bình's name: An as renamed, Bình from the copy",
      cutAfter(renamed, '"Bì'),
      [['An Nhiên', 'an.png'], BINH_L, CHI_UNKNOWN],
    ],
    [
      'not JSON in the middle, no cut: nothing read from it',
      since.replace('"Bình",', '"Bình" ,x,'),
      [AN_L, BINH_L, CHI_UNKNOWN],
    ],
  ])('%s; told as back from the copy', async (_, cut, listed) => {
    const { storage, deps, restore } = startOver(stored(cut), copies(AN_P, BINH_P));
    expect(await restore()).toEqual([PROFILES_KEY]);
    const after = createTestStores({}, '2026-12-16', storage, deps.watch);
    const { profiles, activeProfileId } = after.profiles.getState();
    expect(profiles.map((p) => [p.name, p.avatar])).toEqual(listed);
    expect(activeProfileId).toBe(BINH);
    expect(findings(after.deps)).toEqual([{ key: PROFILES_KEY, outcome: fromCopy }]);
  });

  test('after the list: every child as the cut text holds her, nothing of them from the copy, told as read whole', async () => {
    const cut = cutAfter(since, '"activeProfileId":"p-17');
    // The copy holds a field of a later release, and Dũng, deleted since; the
    // active child the cut lost is the copy's while she is listed, else the first.
    const dung = profile(DUNG, 'Dũng', null);
    for (const [copyActive, active] of [
      [DUNG, AN],
      [BINH, BINH],
    ]) {
      const older = JSON.stringify({
        profiles: [AN_P, BINH_P, dung],
        activeProfileId: copyActive,
        theme: 'sea',
      });
      const { storage, deps, restore } = startOver(stored(cut), [
        copy(YESTERDAY, { [PROFILES_KEY]: older }),
      ]);
      expect(await restore()).toEqual([]);
      expect(JSON.parse(storage.getItem(PROFILES_KEY)!)).toMatchObject({
        profiles: [AN_P, BINH_P, CHI_P],
        theme: 'sea',
      });
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.profiles.getState().activeProfileId).toBe(active);
      expect(findings(after.deps)).toEqual([{ key: PROFILES_KEY, outcome: { kind: 'readWhole' } }]);
    }
  });

  test("the copy's children after the cut: four at most, each once, never one whose deletion has begun", async () => {
    const cutAfterChi = (...profiles: object[]) =>
      cutAfter(listing(profiles), '"chi.png","createdAt":"2026-01-01"}');
    const anOnce = cutAfterChi(AN_P, CHI_P);
    const anTwice = cutAfterChi(AN_P, { ...AN_P, name: 'An hai' }, CHI_P);
    const family = copies(AN_P, BINH_P, profile(DUNG, 'Dũng', null), profile(EM, 'Em', null));
    for (const [cut, deleting, listed] of [
      [anOnce, [], ['An', 'Chi', 'Bình', 'Dũng']],
      [anOnce, [DUNG], ['An', 'Chi', 'Bình', 'Em']],
      [anTwice, [], ['An', 'Chi', 'Bình', 'Dũng']],
    ] as const) {
      const note = { [DELETED_PROFILES_KEY]: record({ ids: deleting }) };
      const { storage, deps, restore } = startOver({ ...stored(cut), ...note }, family);
      await restore();
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.profiles.getState().profiles.map((p) => p.name)).toEqual(listed);
    }
  });

  test('a child found only in her records keeps her place before a profile with nothing stored', async () => {
    // Dũng's deletion finished after the copy, at a start that took none; Em came after it.
    const cut = cutAfter(listing([AN_P, CHI_P]), '"chi.png","createdAt":"2026-01-01"}');
    const emProgress = record({ ...DEFAULT_PROGRESS, childName: 'Em' });
    const stored = { ...FAMILY, [profileScopedKey(PROGRESS_KEY, CHI)]: progress(300) };
    const { storage, deps, restore } = startOver(
      { ...stored, [profileScopedKey(PROGRESS_KEY, EM)]: emProgress, [PROFILES_KEY]: cut },
      copies(AN_P, BINH_P, profile(DUNG, 'Dũng', null)),
    );
    await restore();
    const after = createTestStores({}, '2026-12-16', storage, deps.watch);
    expect(after.profiles.getState().profiles.map((p) => p.name)).toEqual([
      'An',
      'Chi',
      'Bình',
      'Em',
    ]);
  });
});

test('a registry naming a child twice is damaged: back from the newest copy naming each once, told', async () => {
  const twice = registry([AN, 'An'], [AN, 'An hai'], [BINH, 'Bình']);
  const copies = [copy(YESTERDAY, { [PROFILES_KEY]: twice }), copy(LAST_WEEK, FAMILY)];
  const { storage, deps, restore } = startOver({ ...FAMILY, [PROFILES_KEY]: twice }, copies);
  expect(await restore()).toEqual([PROFILES_KEY]);
  expect(storage.getItem(PROFILES_KEY)).toBe(FAMILY[PROFILES_KEY]);
  const after = createTestStores({}, '2026-12-16', storage, deps.watch);
  expect(findings(after.deps)).toEqual([
    { key: PROFILES_KEY, outcome: { kind: 'restored', fromMs: LAST_WEEK } },
  ]);
});

test('a registry back from a copy taken before a deletion began lists that child no more', async () => {
  const deleting = { [DELETED_PROFILES_KEY]: record({ ids: [BINH] }) };
  const { storage, deps, restore } = startOver({ ...FAMILY, ...deleting, [PROFILES_KEY]: '{' });
  expect(await restore()).toEqual([PROFILES_KEY]);
  const after = createTestStores({}, '2026-12-16', storage, deps.watch);
  expect(after.profiles.getState().profiles.map((p) => p.name)).toEqual(['An']);
});

describe('a record that lacks a field this release writes', () => {
  const lacking = (field: string, text = progress(100)) =>
    record(without(JSON.parse(text).state as object, field));
  // Newer than every copy: 130 coins and a second lesson since.
  const later = JSON.parse(progress(130)).state as typeof DEFAULT_PROGRESS;
  later.lessons['1.2'] = { completed: true, bestScore: 1, stars: 3 };
  const laterLacking = (field: string) => lacking(field, record(later));

  test.each([
    ['releaseInitialized', [copy(YESTERDAY, FAMILY)], true],
    [
      'coins',
      [copy(YESTERDAY, { [anProgress]: lacking('coins') }), SOUND_COPIES[1]!],
      60, // the newest copy that holds it
    ],
  ])(
    'without %s: only that field from the newest copy that holds it, the progress since kept, nothing told',
    async (field, copies, value) => {
      const stored = { ...FAMILY, [anProgress]: laterLacking(field) };
      const { storage, deps, asked, restore } = startOver(stored, copies);
      expect(await restore()).toEqual([]);
      expect(asked).toEqual([[anProgress]]);
      expect(storage.getItem(anProgress)).toBe(
        record({ ...without(later, field), [field]: value }),
      );
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.progress.getState()).toMatchObject({
        ...later,
        [field]: value,
        releaseInitialized: true,
      });
      expect(findings(after.deps)).toEqual([]);
      expect(asideKeys(storage, anProgress)).toEqual([]);
    },
  );

  test('the record with its field refused by the quota: the stores read it so, the disk keeps it as it was until the re-store', async () => {
    const stored = { ...FAMILY, [anProgress]: laterLacking('releaseInitialized') };
    const { storage } = recordingStorage(stored);
    storage.refuses = (key) => key === anProgress;
    const deps = { storage, clock: manualClock('2026-12-16'), watch: createStorageWatch() };
    const askCopies: AskCopies = () => Promise.resolve({ checked: true, copies: SOUND_COPIES });
    await restoreFromCopies(deps, askCopies);
    expect(storage.getItem(anProgress)).toBe(stored[anProgress]);
    const stores = createTestStores({}, '2026-12-16', storage, deps.watch);
    expect(stores.progress.getState()).toMatchObject({ coins: 130, releaseInitialized: true });
    storage.refuses = () => false;
    expect(resaveRecords(deps, unconfirmedKeys(deps.watch, false))).toBe(true);
    expect(storage.getItem(anProgress)).toBe(record({ ...later }));
  });

  test('not read whole as well: back from the newest copy read whole, lacking the field as it does', async () => {
    const older = lacking('childName');
    const stored = { ...FAMILY, [anProgress]: older.replace('"coins":100', '"coins":"một trăm"') };
    const { storage, restore } = startOver(stored, [copy(YESTERDAY, { [anProgress]: older })]);
    expect(await restore()).toEqual([anProgress]);
    expect(storage.getItem(anProgress)).toBe(older);
  });

  test.each([
    ['coins', { coins: 0, releaseInitialized: true }],
    ['releaseInitialized', { coins: 100, releaseInitialized: true }],
  ])(
    'without %s, and no copy has it: kept, the field at its default, nothing told',
    async (field, read) => {
      const stored = { ...FAMILY, [anProgress]: lacking(field) };
      const { storage, deps, restore } = startOver(stored, [copy(YESTERDAY, stored)]);
      expect(await restore()).toEqual([]);
      const after = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(after.progress.getState()).toMatchObject({
        ...read,
        lessons: { '1.1': { stars: 3 } },
      });
      expect(findings(after.deps)).toEqual([]);
      expect(asideKeys(storage, anProgress)).toEqual([]);
    },
  );
});

test('the note of what was put back cut: each finding then standing told of no known outcome, a later one as it is', async () => {
  const cut = progress(100).slice(0, 40);
  const first = startOver({ ...FAMILY, [anProgress]: cut });
  await first.restore();
  const note = first.storage.getItem(RESTORED_RECORDS_KEY)!;
  const next = startOver({
    ...Object.fromEntries(first.storage.items),
    [RESTORED_RECORDS_KEY]: note.slice(0, 30),
  });
  expect(await next.restore()).toEqual([]);
  expect(findings(next.deps)).toEqual([{ key: anProgress, outcome: { kind: 'unknown' } }]);

  const later = startOver({ ...Object.fromEntries(next.storage.items), [binhProgress]: cut });
  later.deps.clock.set('2026-12-17');
  expect(await later.restore()).toEqual([binhProgress]);
  expect(findings(later.deps)).toEqual([
    { key: anProgress, outcome: { kind: 'unknown' } },
    { key: binhProgress, outcome: { kind: 'restored', fromMs: YESTERDAY } },
  ]);
});

describe('the faults on the way', () => {
  const cut = { ...FAMILY, [anProgress]: progress(100).slice(0, 40) };
  const isAside = (key: string) => key.startsWith(anProgress + UNREADABLE_INFIX);

  /** A start over `stored` whose storage refuses the writes `refuses` picks. */
  function refusingStart(stored: Record<string, string>, refuses: (key: string) => boolean) {
    const { storage } = recordingStorage(stored);
    storage.refuses = refuses;
    const deps = { storage, clock: manualClock('2026-12-16'), watch: createStorageWatch() };
    const askCopies: AskCopies = () => Promise.resolve({ checked: true, copies: SOUND_COPIES });
    return { storage, deps, restore: () => restoreFromCopies(deps, askCopies) };
  }

  test.each([
    ['the copy aside', isAside],
    ['the text from the copy', (key: string) => key === anProgress],
    ['the note of the copy', (key: string) => key === RESTORED_RECORDS_KEY],
  ])(
    'storage refusing %s: the record stays cut on disk, the stores read the copy, told it waits; stored with room',
    async (_, refuses) => {
      const { storage, deps, restore } = refusingStart(cut, refuses);
      expect(await restore()).toEqual([]);
      expect(storage.getItem(anProgress)).toBe(cut[anProgress]);
      expect(findings(deps)).toEqual([
        { key: anProgress, outcome: { kind: 'waitsForRoom', fromMs: YESTERDAY } },
      ]);
      // The stores of this run read what the copy holds, and write nothing over the cut text.
      const stores = createTestStores({}, '2026-12-16', storage, deps.watch);
      expect(stores.progress.getState().coins).toBe(100);
      expect(storage.getItem(anProgress)).toBe(cut[anProgress]);

      storage.refuses = () => false;
      expect(resaveRecords(deps, unconfirmedKeys(deps.watch, false))).toBe(true);
      expect(storage.getItem(anProgress)).toBe(progress(100));
      expect(findings(deps)).toEqual([
        { key: anProgress, outcome: { kind: 'restored', fromMs: YESTERDAY } },
      ]);
    },
  );

  test('a stop at any step, or storage full: the next start with room puts it back, told once as put back', async () => {
    const first = refusingStart(cut, () => false);
    const left = statesAfterEachChange(first.storage);
    await first.restore();
    const full = refusingStart(cut, () => true);
    await full.restore();
    for (const stored of [...left, Object.fromEntries(full.storage.items)]) {
      const next = refusingStart(stored, () => false);
      next.deps.clock.set('2026-12-17');
      await next.restore();
      expect(next.storage.getItem(anProgress)).toBe(progress(100));
      expect(findings(next.deps)).toEqual([
        { key: anProgress, outcome: { kind: 'restored', fromMs: YESTERDAY } },
      ]);
      expect(asideKeys(next.storage, anProgress)).toHaveLength(1);
    }
  });
});
