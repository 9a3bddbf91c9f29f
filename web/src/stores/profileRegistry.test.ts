import { createTestStores } from '../testing/testStores';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from './records/registryRecord';
import { asideKeys, UNREADABLE_INFIX } from './keeping/recordAside';

const progressOf = (id: string, state: object) => ({
  [profileScopedKey(PROGRESS_KEY, id)]: JSON.stringify({ state, version: 0 }),
});
const profile = (id: string, name: string) => ({ id, name, avatar: null, createdAt: '2026-01-01' });

// Two children whose ids hold their times: Bình's made before An's.
const AN = 'p-1765000000000-7';
const BINH = 'p-1764000000000-3';
const family = {
  ...progressOf(AN, { childName: 'An', childAvatar: 'an.png', coins: 100 }),
  // The store's default name names no one.
  ...progressOf(BINH, { childName: 'Bé Bi', coins: 200 }),
  [profileScopedKey(INVENTORY_KEY, BINH)]: JSON.stringify({ state: {}, version: 0 }),
  // A copy aside is no child's record.
  [`${profileScopedKey(PROGRESS_KEY, 'p-9-9')}${UNREADABLE_INFIX}2026-01-01T00:00:00.000Z`]: '{',
};

describe('a registry not read whole, or none at all, while children have records', () => {
  const rebuilt = [
    [BINH, 'Bé 1', null],
    [AN, 'An', 'an.png'],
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
