import { createTestStores } from '../testing/testStores';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from './records/registryRecord';
import { asideKeys, UNREADABLE_INFIX } from './keeping/recordAside';
import { DEFAULT_INVENTORY } from './records/inventoryRecord';
import { DEFAULT_PROGRESS } from './records/progressRules';
import { statesAfterEachChange } from '../testing/recordingStorage';
import { memoryStorage } from './keeping/storeDeps';
import { restoreFromCopies } from './keeping/restoreFromCopies';
import { createStorageWatch } from './keeping/storageWatch';
import { createUnreadableNotice } from './keeping/unreadableNotice';

const progressOf = (id: string, state: object) => ({
  [profileScopedKey(PROGRESS_KEY, id)]: JSON.stringify({ state, version: 0 }),
});
const profile = (id: string, name: string) => ({ id, name, avatar: null, createdAt: '2026-01-01' });

// Two children whose ids hold their times: Bình's made before An's.
const AN = 'p-1765000000000-7';
const BINH = 'p-1764000000000-3';
// Their records as the stores write them: no child's name in them.
const family = {
  ...progressOf(AN, { ...DEFAULT_PROGRESS, releaseInitialized: true, coins: 100 }),
  ...progressOf(BINH, { ...DEFAULT_PROGRESS, releaseInitialized: true, coins: 200 }),
  [profileScopedKey(INVENTORY_KEY, BINH)]: JSON.stringify({ state: DEFAULT_INVENTORY, version: 0 }),
  // A copy aside is no child's record.
  [`${profileScopedKey(PROGRESS_KEY, 'p-9-9')}${UNREADABLE_INFIX}2026-01-01T00:00:00.000Z`]: '{',
};

describe('a registry not read whole, or none at all, while children have records', () => {
  const rebuilt = [
    [BINH, 'Bé 1', null],
    [AN, 'Bé 2', null],
  ];
  test.each([
    ['cut', '{"profiles":[{"id":"p-1765', rebuilt],
    ['absent', null, rebuilt],
    [
      'with a profile the reader drops',
      JSON.stringify({ profiles: [profile(AN, 'An Nhiên'), { id: 7 }], activeProfileId: AN }),
      [
        [AN, 'An Nhiên', null],
        [BINH, 'Bé 2', null],
      ],
    ],
  ])(
    '%s: lists every child, the unlisted in the order of their ids, and tells',
    (_, text, listed) => {
      const { profiles, watch, stored, progress } = createTestStores({
        ...family,
        ...(text === null ? {} : { [PROFILES_KEY]: text }),
      });
      expect(
        profiles.getState().profiles.map(({ id, name, avatar }) => [id, name, avatar]),
      ).toEqual(listed);
      expect(stored(PROFILES_KEY)).toMatchObject({ activeProfileId: listed[0]![0] });
      expect(progress.getState().coins).toBe(listed[0]![0] === AN ? 100 : 200);
      expect(watch.getState().unreadableKeys).toEqual([PROFILES_KEY]);
    },
  );

  test('a sound registry leaves the records of a child deleted in a stopped deletion unlisted', () => {
    const sound = JSON.stringify({ profiles: [profile(AN, 'An')], activeProfileId: AN });
    const { profiles, watch } = createTestStores({ ...family, [PROFILES_KEY]: sound });
    expect(profiles.getState().profiles.map((p) => p.id)).toEqual([AN]);
    expect(watch.getState().unreadableKeys).toEqual([]);
  });
});

test('fields the registry does not know are no damage, and stay when it is written again', () => {
  const text = JSON.stringify({
    profiles: [{ ...profile(AN, 'An'), colour: 'blue' }],
    activeProfileId: AN,
    order: [AN],
  });
  const { profiles, storage, watch, stored } = createTestStores({ [PROFILES_KEY]: text });
  expect(watch.getState().unreadableKeys).toEqual([]);
  expect(storage.getItem(PROFILES_KEY)).toBe(text);
  profiles.getState().addProfile('Bình');
  profiles.getState().updateProfile(AN, { name: 'An Nhiên' });
  expect(stored(PROFILES_KEY)).toMatchObject({
    order: [AN],
    profiles: [{ id: AN, name: 'An Nhiên', colour: 'blue' }, { name: 'Bình' }],
  });
  expect(asideKeys(storage, PROFILES_KEY)).toEqual([]);
});

describe('the children a rebuilt registry lists', () => {
  const listedIds = (stored: Record<string, string>) =>
    createTestStores(stored)
      .profiles.getState()
      .profiles.map((p) => p.id);

  test('only ids of records the stores write: 3,000 forged keys list no one more, and start at once', () => {
    const forged = Object.fromEntries(
      Array.from({ length: 3000 }, (_, i) => [`profile:f${i}:x`, '{}']),
    );
    const started = performance.now();
    expect(listedIds({ ...family, ...forged })).toEqual([BINH, AN]);
    // The figure the change is measured by; nothing waits on it.
    console.info(`a start over 3,000 forged keys: ${Math.round(performance.now() - started)} ms`);
  });

  test("at most four, the first by their ids' times", () => {
    const ids = [1, 2, 3, 4, 5, 6].map((n) => `p-176500000000${n}-1`);
    const records = Object.assign({}, ...ids.map((id) => progressOf(id, DEFAULT_PROGRESS)));
    expect(listedIds(records)).toEqual(ids.slice(0, 4));
    const cutRegistry = {
      ...records,
      [PROFILES_KEY]: JSON.stringify({ profiles: [profile(ids[5]!, 'Sáu')] }).slice(0, -3),
    };
    // The child the cut list still names whole first.
    expect(listedIds(cutRegistry)).toEqual([ids[5], ...ids.slice(0, 3)]);
  });

  test('never one whose deletion had begun: a stop at any step, then the registry lost', () => {
    const registry = JSON.stringify({
      profiles: [profile(AN, 'An'), profile(BINH, 'Bình')],
      activeProfileId: AN,
    });
    const storage = memoryStorage({ ...family, [PROFILES_KEY]: registry });
    const { profiles } = createTestStores({}, '2026-03-01', storage);
    const left = statesAfterEachChange(storage);
    expect(profiles.getState().deleteProfile(BINH)).toBe(true);
    expect(left.length).toBeGreaterThan(3);
    for (const stopped of left.slice(1)) {
      for (const lost of [undefined, '{"profiles":[{"id"']) {
        const stored = Object.fromEntries(
          Object.entries({ ...stopped, [PROFILES_KEY]: lost }).filter(([, t]) => t !== undefined),
        ) as Record<string, string>;
        expect(listedIds(stored)).toEqual([AN]);
      }
    }
  });
});

describe('a registry naming a child twice, beside the records of two children it does not list', () => {
  const CHI = 'p-1766000000000-1';
  const DUNG = 'p-1767000000000-2';
  const records = {
    ...family,
    ...progressOf(CHI, DEFAULT_PROGRESS),
    ...progressOf(DUNG, DEFAULT_PROGRESS),
  };
  const twice = [profile(AN, 'An'), profile(AN, 'An hai'), profile(CHI, 'Chi')];

  test.each([
    ['read whole', JSON.stringify({ profiles: twice, activeProfileId: AN })],
    ['cut in the list', JSON.stringify({ profiles: twice }).slice(0, -2)],
  ])(
    '%s: her first entry once, no one pushed out, written back, kept aside and told',
    (_, text) => {
      const { profiles, storage, watch, stored } = createTestStores({
        ...records,
        [PROFILES_KEY]: text,
      });
      const { profiles: list, activeProfileId } = profiles.getState();
      expect(list.map(({ id, name }) => [id, name])).toEqual([
        [AN, 'An'],
        [CHI, 'Chi'],
        [BINH, 'Bé 3'],
        [DUNG, 'Bé 4'],
      ]);
      expect(stored(PROFILES_KEY)).toEqual({ profiles: list, activeProfileId });
      expect(watch.getState().unreadableKeys).toEqual([PROFILES_KEY]);
      expect(asideKeys(storage, PROFILES_KEY).map((k) => storage.getItem(k))).toEqual([text]);
    },
  );
});

describe('a registry cut mid-text, no copy holding it whole', () => {
  const CHI = 'p-1765000200000-5';
  const children = [
    { id: AN, name: 'An', avatar: 'an.png', createdAt: '2026-01-01' },
    { id: BINH, name: 'Bình', avatar: 'binh.png', createdAt: '2026-01-02' },
    { id: CHI, name: 'Chi "Bi"', avatar: 'chi.png', createdAt: '2026-01-03' },
  ];
  const whole = JSON.stringify({ profiles: children, activeProfileId: BINH });
  const cutAfter = (part: string, more = 0) =>
    whole.slice(0, whole.indexOf(part) + part.length + more);
  const records = { ...family, ...progressOf(CHI, { ...DEFAULT_PROGRESS, coins: 300 }) };
  const AN_LISTED = [AN, 'An', 'an.png'];
  const BINH_LISTED = [BINH, 'Bình', 'binh.png'];
  // What the family is told of the list: lost children listed again, or every child read whole.
  const REBUILT = { kind: 'notRestored' };

  test.each([
    [
      "in Chi's picture: hers left out, her name kept",
      cutAfter('"chi.'),
      [AN_LISTED, BINH_LISTED, [CHI, 'Chi "Bi"', null]],
      REBUILT,
    ],
    [
      "in Chi's name, at a quote within it: named from her records",
      cutAfter('Bi\\"'),
      [AN_LISTED, BINH_LISTED, [CHI, 'Bé 3', null]],
      REBUILT,
    ],
    [
      "after Bình's profile",
      cutAfter('"2026-01-02"}', 1),
      [AN_LISTED, BINH_LISTED, [CHI, 'Bé 3', null]],
      REBUILT,
    ],
    [
      "in An's date: the others from their records, in their ids' order",
      cutAfter('"2026-0'),
      [AN_LISTED, [BINH, 'Bé 2', null], [CHI, 'Bé 3', null]],
      REBUILT,
    ],
    [
      'in the active child: everyone, the first active, told as read whole',
      cutAfter('"activeProfileId":"p-17'),
      [AN_LISTED, BINH_LISTED, [CHI, 'Chi "Bi"', 'chi.png']],
      { kind: 'readWhole' },
    ],
  ])('%s; the cut text kept aside and told', async (_, cut, listed, outcome) => {
    for (const copies of ['none', 'every copy cut too']) {
      const storage = memoryStorage({ ...records, [PROFILES_KEY]: cut });
      const watch = createStorageWatch();
      if (copies !== 'none') {
        const copy = { taken_at_ms: 0, records: { [PROFILES_KEY]: cut.slice(0, 30) } };
        const deps = { storage, watch, clock: { now: () => 0 } };
        await restoreFromCopies(deps, () => Promise.resolve({ checked: true, copies: [copy] }));
      }
      const after = createTestStores({}, '2026-03-01', storage, watch);
      const { profiles, activeProfileId } = after.profiles.getState();
      expect(profiles.map(({ id, name, avatar }) => [id, name, avatar])).toEqual(listed);
      expect(activeProfileId).toBe(AN);
      expect(after.progress.getState().coins).toBe(100);
      const told = createUnreadableNotice(after.deps).findingsToTell();
      expect(told.find(({ key }) => key === PROFILES_KEY)?.outcome).toEqual(outcome);
      expect(asideKeys(storage, PROFILES_KEY).map((k) => storage.getItem(k))).toEqual([cut]);
    }
  });
});
