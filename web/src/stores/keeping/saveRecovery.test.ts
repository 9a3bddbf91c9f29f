// @vitest-environment node
import type { LearnerStorageHeld } from '../../bridge/commandTypes';
import { recordingStorage } from '../../testing/recordingStorage';
import { PROFILES_KEY } from '../records/registryRecord';
import { CONFIRM_TRIES, recoverSaves, type SaveRecoveryHost } from './saveRecovery';
import { createStorageWatch } from './storageWatch';
import { removeText, storeText } from './storeText';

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

/**
 * A page over `initial` (read at start) whose stores wrote the texts of
 * `written` in this run, then met a full disk.
 */
function faulted(initial: Record<string, string>, written: readonly string[] = []) {
  const { storage, log, items, size } = recordingStorage(initial);
  const watch = createStorageWatch();
  const deps = { storage, watch };
  for (const key of written) storeText(deps, key, initial[key] ?? '');
  watch.getState().noteFault('disk_full');
  log.length = 0;
  return { deps, storage, log, items, size, watch };
}

type Deps = ReturnType<typeof faulted>['deps'];

const registry = (...ids: string[]) =>
  JSON.stringify({ profiles: ids.map((id) => ({ id })), activeProfileId: ids[0] });

test('what the stores wrote is stored again (the registry last), removals made again after them, then confirmed', async () => {
  const { deps, storage, log, watch } = faulted({
    [PROFILES_KEY]: registry('p-a', 'p-b'),
    'profile:p-a:settings': 'S-old',
    'profile:p-b:progress': 'B',
    // A key no store wrote in this run: the disk holds it as read at start.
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
    'set inventory=I-new',
    `set ${PROFILES_KEY}=${registry('p-a')} `,
    `set ${PROFILES_KEY}=${registry('p-a')}`,
    'set profile:p-b:progress=B',
    'remove profile:p-b:progress',
  ]);
  expect(asked).toEqual([
    {
      'profile:p-a:settings': 'S-new',
      inventory: 'I-new',
      'profile:p-b:progress': null,
      [PROFILES_KEY]: registry('p-a'),
    },
  ]);
  expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {}, unconfirmed: {} });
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
    const { deps, storage, log, items, watch } = faulted({ a: 'A', b: 'B', gone: 'G' }, ['a', 'b']);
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
    expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {}, unconfirmed: {} });
  },
);

test('a store larger than the storage lets the page write loses no record to the re-store', async () => {
  const initial = Object.fromEntries(
    Array.from({ length: 40 }, (_, i) => [`pad-${i}`, 'x'.repeat(100)]),
  );
  const { deps, storage, items, size, watch } = faulted(initial, Object.keys(initial));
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
    const { deps, log, watch } = faulted({ a: 'A', b: 'B', gone: 'G' }, ['a', 'b']);
    removeText(deps, 'gone');
    log.length = 0;
    const lacks: LearnerStorageHeld = { checked: true, missing: ['b', 'gone'] };
    const { host, asked } = scriptedHost(...Array(lacking).fill(lacks), holdsAll);
    await recoverSaves(deps, host);
    expect(log.slice(6)).toEqual(again);
    expect(host.pause).toHaveBeenCalledTimes(lacking);
    expect(asked).toEqual(Array(lacking + 1).fill({ a: 'A', b: 'B', gone: null }));
    expect(watch.getState()).toMatchObject({ unsaved: null, unconfirmed: {} });
  },
);

const stillUnconfirmed = { a: { text: 'A', removed: false }, gone: { text: 'G', removed: true } };

test.each([
  ['the host never holds a key', { checked: true, missing: ['a'] }, CONFIRM_TRIES],
  ['the host cannot tell', 'reject', 1],
  ['an answer of another form', { checked: true }, 1],
])('%s: the fault and the removals stand for the next check', async (_, answer, asks) => {
  const { deps, watch } = faulted({ a: 'A', gone: 'G' }, ['a']);
  removeText(deps, 'gone');
  const { host, asked } = scriptedHost(answer);
  await recoverSaves(deps, host);
  expect(asked).toHaveLength(asks);
  expect(watch.getState()).toMatchObject({ unsaved: 'disk_full', unconfirmed: stillUnconfirmed });
});

test('a host whose storage is not the page\'s ("checked": false) ends the fault', async () => {
  const { deps, watch } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  await recoverSaves(deps, scriptedHost({ checked: false, missing: [] }).host);
  expect(watch.getState()).toMatchObject({ unsaved: null, unconfirmed: {} });
});

test.each([
  [
    'stored again by a store: it is stored, not removed',
    (deps: Deps) => storeText(deps, 'gone', 'G2'),
    { gone: 'G2' },
  ],
  [
    'set back behind the page: it is removed again',
    (deps: Deps) => deps.storage.setItem('gone', 'G'),
    { gone: null },
  ],
])('a removed record %s', async (_, writeAgain, page) => {
  const { deps, items } = faulted({ a: 'A', gone: 'G' });
  removeText(deps, 'gone');
  writeAgain(deps);
  const { host, asked } = scriptedHost(holdsAll);
  await recoverSaves(deps, host);
  expect(Object.fromEntries(items)).toEqual(page.gone === null ? { a: 'A' } : { a: 'A', ...page });
  expect(asked).toEqual([page]);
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
  expect(watch.getState()).toMatchObject({
    unsaved: 'read_only',
    unconfirmed: { gone: { text: 'G', removed: true } },
  });
});

/**
 * A storage over a store file as the web view keeps one: `flush()` writes
 * what it holds to `file`, or, while `disk.full`, sets every key back to the
 * file's text behind the page, without an exception. The host compares with
 * the file once the storage has flushed; each pause lets it flush too, then
 * runs `onPause`.
 */
function webViewPage(initial: Record<string, string>) {
  const { storage, log, items } = recordingStorage(initial);
  const file = new Map(items);
  const disk = { full: false };
  const flush = () => {
    const [to, from] = disk.full ? [items, file] : [file, items];
    to.clear();
    for (const [key, text] of from) to.set(key, text);
  };
  const watch = createStorageWatch();
  const deps = { storage, watch };
  const asked: Expected[] = [];
  const onPause = vi.fn();
  const host: SaveRecoveryHost = {
    holds: async (records) => {
      asked.push(records);
      flush();
      const missing = Object.keys(records).filter(
        (key) => records[key] !== (file.get(key) ?? null),
      );
      return { checked: true, missing };
    },
    pause: async () => {
      flush();
      onPause();
      return true;
    },
  };
  return { deps, storage, log, file, disk, flush, watch, host, asked, onPause };
}

const progress = (grade: number) => JSON.stringify({ state: { defaultGrade: grade }, version: 0 });

describe('the storage sets writes back behind the page on a full disk', () => {
  const seeded = {
    [PROFILES_KEY]: registry('p-a'),
    progress: progress(1),
    settings: 'S1',
    aside: 'X',
    tool: 'T',
  };
  /** What the child changed while the disk was full, each taken then set back behind the page. */
  const changes = {
    progress: progress(2),
    [PROFILES_KEY]: registry('p-a', 'p-b'),
    settings: 'S2',
    aside: null,
  };
  function changedWhileFull() {
    const page = webViewPage(seeded);
    page.disk.full = true;
    storeText(page.deps, 'progress', progress(2));
    storeText(page.deps, PROFILES_KEY, registry('p-a', 'p-b'));
    storeText(page.deps, 'settings', 'S2');
    removeText(page.deps, 'aside');
    page.flush();
    page.watch.getState().noteFault('disk_full');
    page.disk.full = false;
    page.log.length = 0;
    return page;
  }
  const inFile = (file: Map<string, string>) =>
    Object.fromEntries(Object.keys(changes).map((key) => [key, file.get(key) ?? null]));

  test("the re-store writes and confirms the stores' texts, never what the storage answers", async () => {
    const { deps, log, file, watch, host, asked } = changedWhileFull();
    expect(deps.storage.getItem('progress')).toBe(progress(1));
    await recoverSaves(deps, host);
    // The storage answers other texts, so no equal write is skipped; the
    // registry last; a key no store touched is left alone.
    expect(log).toEqual([
      `set progress=${progress(2)}`,
      'set settings=S2',
      `set ${PROFILES_KEY}=${registry('p-a', 'p-b')}`,
      'remove aside',
    ]);
    expect(asked).toEqual([changes]);
    expect(inFile(file)).toEqual(changes);
    expect(file.get('tool')).toBe('T');
    expect(watch.getState()).toMatchObject({ unsaved: null, unconfirmed: {} });
  });

  test.each([
    ["frees it before the last try: the stores' texts are written again and confirmed", 2, null],
    ['stays full: the fault stands, and the next recovery stores them', Infinity, 'disk_full'],
  ])(
    'the disk fills again half way through the re-store, then %s',
    async (_, freedAtPause, unsavedAfter) => {
      const { deps, storage, file, disk, watch, host, asked, onPause } = changedWhileFull();
      const setItem = storage.setItem;
      let fills = 1;
      storage.setItem = (key, text) => {
        setItem(key, text);
        if (key === 'settings' && fills-- > 0) disk.full = true;
      };
      onPause.mockImplementation(() => {
        if (onPause.mock.calls.length === freedAtPause) disk.full = false;
      });
      await recoverSaves(deps, host);
      // Only the stores' texts are asked for, never the ones set back.
      expect(asked).toEqual(Array(asked.length).fill(changes));
      expect(watch.getState().unsaved).toBe(unsavedAfter);
      expect(inFile(file)).toEqual(
        unsavedAfter === null ? changes : inFile(new Map(Object.entries(seeded))),
      );

      disk.full = false;
      await recoverSaves(deps, host);
      expect(inFile(file)).toEqual(changes);
      expect(watch.getState()).toMatchObject({ unsaved: null, unconfirmed: {} });
    },
  );

  test('a change a store makes while the host is asked stays unconfirmed until asked about', async () => {
    const { deps, file, watch, host, asked } = changedWhileFull();
    const holds = host.holds;
    host.holds = (records) => {
      if (asked.length === 0) storeText(deps, 'progress', progress(3));
      return holds(records);
    };
    await recoverSaves(deps, host);
    expect(asked.map((records) => records.progress)).toEqual([progress(2), progress(3)]);
    expect(file.get('progress')).toBe(progress(3));
    expect(watch.getState()).toMatchObject({ unsaved: null, unconfirmed: {} });
  });
});
