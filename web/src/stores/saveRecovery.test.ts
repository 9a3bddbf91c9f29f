// @vitest-environment node
import type { LearnerStorageHeld } from '../bridge/commandTypes';
import { PROFILES_KEY } from './profileRegistry';
import { CONFIRM_TRIES, recoverSaves, type SaveRecoveryHost } from './saveRecovery';
import { memoryStorage } from './storeDeps';
import { createStorageWatch } from './storageWatch';
import { removeText, storeText } from './storeText';

/**
 * A storage that logs every change, refuses writes while `full` is set, and
 * refuses any write that would take it past `quota` characters (keys and
 * texts), as local storage does.
 */
function recordingStorage(initial: Record<string, string>) {
  const inner = memoryStorage(initial);
  const log: string[] = [];
  const size = () => [...inner.items].reduce((sum, [k, v]) => sum + k.length + v.length, 0);
  const storage = {
    ...inner,
    full: false,
    quota: Infinity,
    get length() {
      return inner.length;
    },
    setItem(key: string, value: string) {
      const grown = size() - (inner.getItem(key)?.length ?? -key.length) + value.length;
      if (storage.full || grown > storage.quota) {
        log.push(`refused ${key}=${value}`);
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      log.push(`set ${key}=${value}`);
      inner.setItem(key, value);
    },
    removeItem(key: string) {
      log.push(`remove ${key}`);
      inner.removeItem(key);
    },
  };
  return { storage, log, items: inner.items, size };
}

type Expected = Record<string, string | null>;

/** A host answering `answers` in turn (the last one again), noting what it was asked. */
function scriptedHost(...answers: (LearnerStorageHeld | 'reject' | unknown)[]) {
  const asked: Expected[] = [];
  const host: SaveRecoveryHost = {
    holds: async (records) => {
      asked.push(records);
      const answer = answers[Math.min(asked.length, answers.length) - 1];
      if (answer === 'reject') throw 'Command learner_storage_holds not found';
      return answer as LearnerStorageHeld;
    },
    pause: vi.fn(async () => true),
  };
  return { host, asked };
}

const holdsAll: LearnerStorageHeld = { checked: true, missing: [] };

function faulted(initial: Record<string, string>) {
  const { storage, log, items, size } = recordingStorage(initial);
  const watch = createStorageWatch();
  const deps = { storage, watch };
  watch.getState().noteFault('disk_full');
  return { deps, storage, log, items, size, watch };
}

type Deps = ReturnType<typeof faulted>['deps'];

const registry = (...ids: string[]) =>
  JSON.stringify({ profiles: ids.map((id) => ({ id })), activeProfileId: ids[0] });

test('records are stored again (the registry last), removals made again after them, then confirmed', async () => {
  const { deps, storage, log, items, watch } = faulted({
    [PROFILES_KEY]: registry('p-a', 'p-b'),
    'profile:p-a:settings': 'S-old',
    'profile:p-b:progress': 'B',
    // A key no store owns.
    'content-server-override': 'http://127.0.0.1:1',
  });
  // During the fault: a write refused, a new record refused, a child deleted.
  storage.full = true;
  storeText(deps, 'profile:p-a:settings', 'S-new');
  storeText(deps, 'inventory', 'I-new');
  storage.full = false;
  removeText(deps, 'profile:p-b:progress');
  storeText(deps, PROFILES_KEY, registry('p-a'));
  log.length = 0;

  const { host, asked } = scriptedHost(holdsAll);
  await recoverSaves(deps, host);
  // A text the storage holds is written first with a space after it (the
  // storage would skip an equal write); a refused text is written over the
  // old one, which stays until then; the deleted child's record is set back
  // and removed (the storage skips removing a key it does not hold) once
  // the registry without the child is stored.
  expect(log).toEqual([
    'set profile:p-a:settings=S-new',
    'set content-server-override=http://127.0.0.1:1 ',
    'set content-server-override=http://127.0.0.1:1',
    'set inventory=I-new',
    `set ${PROFILES_KEY}=${registry('p-a')} `,
    `set ${PROFILES_KEY}=${registry('p-a')}`,
    'set profile:p-b:progress=B',
    'remove profile:p-b:progress',
  ]);
  expect(asked).toEqual([{ ...Object.fromEntries(items), 'profile:p-b:progress': null }]);
  expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {}, removedTexts: {} });
  // Confirmed gone: the next recovery leaves it alone.
  watch.getState().noteFault('disk_full');
  log.length = 0;
  await recoverSaves(deps, host);
  expect(log.filter((line) => line.includes('p-b'))).toEqual([]);
});

// The quota the storage then keeps: 0 refuses every write that grows it; 6
// leaves room for a space after a text, not for a removed record set back.
test.each([
  ['the first space-added text', { quota: 0 }, 'refused a=A '],
  ['a refused text', { quota: 0, refused: 'A2' }, 'refused a=A2'],
  ['the text set back to remove it', { quota: 6, removed: 'gone' }, 'refused gone=G'],
])(
  'the storage refuses %s: nothing is removed, no later key is touched, and it waits for room',
  async (
    _,
    { quota, refused, removed }: { quota: number; refused?: string; removed?: string },
    refusal,
  ) => {
    const { deps, storage, log, items, watch } = faulted({ a: 'A', b: 'B', gone: 'G' });
    if (refused !== undefined) {
      storage.full = true;
      storeText(deps, 'a', refused);
      storage.full = false;
    }
    if (removed !== undefined) removeText(deps, removed);
    const before = Object.fromEntries(items);
    log.length = 0;
    storage.quota = quota;
    const { host, asked } = scriptedHost(holdsAll);
    await recoverSaves(deps, host);
    expect(log.filter((line) => !line.startsWith('set'))).toEqual([refusal]);
    expect(log.at(-1)).toBe(refusal);
    expect(Object.fromEntries(items)).toEqual(before);
    expect(asked).toEqual([]);
    expect(watch.getState().unsaved).not.toBeNull();

    // With room, the next recovery stores everything and removes the removed.
    storage.quota = Infinity;
    await recoverSaves(deps, host);
    expect(Object.fromEntries(items)).toEqual(
      removed ? { a: 'A', b: 'B' } : { a: refused ?? 'A', b: 'B', gone: 'G' },
    );
    expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {}, removedTexts: {} });
  },
);

test('a store larger than the storage lets the page write loses no record to the re-store', async () => {
  const initial = Object.fromEntries(
    Array.from({ length: 40 }, (_, i) => [`pad-${i}`, 'x'.repeat(100)]),
  );
  const { deps, storage, items, size, watch } = faulted(initial);
  storage.quota = size() - 1_000;
  await recoverSaves(deps, scriptedHost(holdsAll).host);
  expect(Object.fromEntries(items)).toEqual(initial);
  expect(watch.getState().unsaved).toBe('refused');
});

test.each([
  ['took the writes meanwhile: nothing is written again', 1, []],
  [
    'still lacks them: only they are done again',
    2,
    ['set b=B ', 'set b=B', 'set gone=G', 'remove gone'],
  ],
])(
  'what the host lacks right after the writes is asked again after a pause; when it %s',
  async (_, lacking, again) => {
    const { deps, log, watch } = faulted({ a: 'A', b: 'B', gone: 'G' });
    removeText(deps, 'gone');
    log.length = 0;
    const lacks: LearnerStorageHeld = { checked: true, missing: ['b', 'gone'] };
    const { host, asked } = scriptedHost(...Array(lacking).fill(lacks), holdsAll);
    await recoverSaves(deps, host);
    expect(log.slice(6)).toEqual(again);
    expect(host.pause).toHaveBeenCalledTimes(lacking);
    expect(asked).toEqual(Array(lacking + 1).fill({ a: 'A', b: 'B', gone: null }));
    expect(watch.getState()).toMatchObject({ unsaved: null, removedTexts: {} });
  },
);

test.each([
  ['the host never holds a key', { checked: true, missing: ['a'] }, CONFIRM_TRIES],
  ['the host cannot tell', 'reject', 1],
  ['an answer of another form', { checked: true }, 1],
])('%s: the fault and the removals stand for the next check', async (_, answer, asks) => {
  const { deps, watch } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  const { host, asked } = scriptedHost(answer);
  await recoverSaves(deps, host);
  expect(asked).toHaveLength(asks);
  expect(watch.getState()).toMatchObject({ unsaved: 'disk_full', removedTexts: { gone: 'G' } });
});

test('a host whose storage is not the page\'s ("checked": false) ends the fault', async () => {
  const { deps, watch } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  await recoverSaves(deps, scriptedHost({ checked: false, missing: [] }).host);
  expect(watch.getState()).toMatchObject({ unsaved: null, removedTexts: {} });
});

test.each([
  ['stored again by a store', (deps: Deps) => storeText(deps, 'gone', 'G2')],
  ['written again by a tool', (deps: Deps) => deps.storage.setItem('gone', 'G2')],
])('a removed record %s is not removed again', async (_, writeAgain) => {
  const { deps, items } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  writeAgain(deps);
  const { host, asked } = scriptedHost(holdsAll);
  await recoverSaves(deps, host);
  expect(Object.fromEntries(items)).toEqual({ a: 'A', gone: 'G2' });
  expect(asked).toEqual([{ a: 'A', gone: 'G2' }]);
});

test('a record removed after its write was refused is not brought back', async () => {
  const { deps, storage, items } = faulted({ a: 'A', gone: 'G' });
  storage.full = true;
  storeText(deps, 'gone', 'G2');
  storage.full = false;
  removeText(deps, 'gone');
  await recoverSaves(deps, scriptedHost(holdsAll).host);
  expect(Object.fromEntries(items)).toEqual({ a: 'A' });
});

test('a fault noted while the host was asked is not ended by its answer', async () => {
  const { deps, watch } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  const { host } = scriptedHost(holdsAll);
  const holds = host.holds;
  host.holds = (records) => {
    watch.getState().noteFault('read_only');
    return holds(records);
  };
  await recoverSaves(deps, host);
  expect(watch.getState()).toMatchObject({ unsaved: 'read_only', removedTexts: { gone: 'G' } });
});
