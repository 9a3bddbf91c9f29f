// @vitest-environment node
import type { LearnerStorageHeld } from '../bridge/commandTypes';
import { CONFIRM_TRIES, recoverSaves, type SaveRecoveryHost } from './saveRecovery';
import { memoryStorage } from './storeDeps';
import { createStorageWatch } from './storageWatch';
import { removeText, storeText } from './storeText';

/** A storage that logs every change and refuses writes while `full` is set. */
function recordingStorage(initial: Record<string, string>) {
  const inner = memoryStorage(initial);
  const log: string[] = [];
  const storage = {
    ...inner,
    full: false,
    get length() {
      return inner.length;
    },
    setItem(key: string, value: string) {
      if (storage.full)
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      log.push(`set ${key}=${value}`);
      inner.setItem(key, value);
    },
    removeItem(key: string) {
      log.push(`remove ${key}`);
      inner.removeItem(key);
    },
  };
  return { storage, log, items: inner.items };
}

/** A host answering `answers` in turn (the last one again), noting what it was asked. */
function scriptedHost(...answers: (LearnerStorageHeld | 'reject' | unknown)[]) {
  const asked: Record<string, string>[] = [];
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
  const { storage, log, items } = recordingStorage(initial);
  const watch = createStorageWatch();
  const deps = { storage, watch };
  watch.getState().noteFault('disk_full');
  return { deps, storage, log, items, watch };
}

test('every record is stored again as the page holds it, then confirmed', async () => {
  const { deps, storage, log, items, watch } = faulted({
    progress: 'P1',
    'profile:p-a:settings': 'S-old',
    // A key no store owns.
    'content-server-override': 'http://127.0.0.1:1',
  });
  storage.full = true;
  storeText(deps, 'profile:p-a:settings', 'S-new');
  storeText(deps, 'inventory', 'I-new');
  storage.full = false;
  expect(watch.getState().refusedTexts).toEqual({
    'profile:p-a:settings': 'S-new',
    inventory: 'I-new',
  });

  const { host, asked } = scriptedHost(holdsAll);
  await recoverSaves(deps, host);
  // An equal value is removed and set again (the storage would skip it);
  // a refused text is set over the old one, which stays until then.
  expect(log).toEqual([
    'remove progress',
    'set progress=P1',
    'set profile:p-a:settings=S-new',
    'remove content-server-override',
    'set content-server-override=http://127.0.0.1:1',
    'set inventory=I-new',
  ]);
  expect(asked).toEqual([Object.fromEntries(items)]);
  expect(asked[0]).toMatchObject({ 'profile:p-a:settings': 'S-new', inventory: 'I-new' });
  expect(watch.getState()).toMatchObject({ unsaved: null, refusedTexts: {} });
});

test('keys the host lacks are stored again after a pause until it holds them all', async () => {
  const { deps, log, watch } = faulted({ a: 'A', b: 'B' });
  const { host, asked } = scriptedHost({ checked: true, missing: ['b'] }, holdsAll);
  await recoverSaves(deps, host);
  expect(log.slice(4)).toEqual(['remove b', 'set b=B']);
  expect(host.pause).toHaveBeenCalledTimes(1);
  expect(asked).toHaveLength(2);
  expect(watch.getState().unsaved).toBeNull();
});

test.each([
  ['the host never holds a key', { checked: true, missing: ['a'] }, CONFIRM_TRIES],
  ['the host cannot tell', 'reject', 1],
  ['an answer of another form', { checked: true }, 1],
])('%s: the fault stands for the next check', async (_, answer, asks) => {
  const { deps, watch } = faulted({ a: 'A' });
  const { host, asked } = scriptedHost(answer);
  await recoverSaves(deps, host);
  expect(asked).toHaveLength(asks);
  expect(watch.getState().unsaved).toBe('disk_full');
});

test('a host whose storage is not the page\'s ("checked": false) ends the fault', async () => {
  const { deps, watch } = faulted({ a: 'A' });
  await recoverSaves(deps, scriptedHost({ checked: false, missing: [] }).host);
  expect(watch.getState().unsaved).toBeNull();
});

test('a storage still full keeps the refused text and the fault, and asks nothing', async () => {
  const { deps, storage, items, watch } = faulted({ a: 'A' });
  storage.full = true;
  storeText(deps, 'b', 'B');
  const { host, asked } = scriptedHost(holdsAll);
  await recoverSaves(deps, host);
  expect(asked).toEqual([]);
  // The equal value removed before its refused write is in hand, and stored next time.
  expect(watch.getState()).toMatchObject({ unsaved: 'refused', refusedTexts: { a: 'A', b: 'B' } });
  storage.full = false;
  await recoverSaves(deps, host);
  expect(Object.fromEntries(items)).toEqual({ a: 'A', b: 'B' });
  expect(watch.getState().unsaved).toBeNull();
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
  const { deps, watch } = faulted({ a: 'A' });
  const { host } = scriptedHost(holdsAll);
  const holds = host.holds;
  host.holds = (records) => {
    watch.getState().noteFault('read_only');
    return holds(records);
  };
  await recoverSaves(deps, host);
  expect(watch.getState().unsaved).toBe('read_only');
});
