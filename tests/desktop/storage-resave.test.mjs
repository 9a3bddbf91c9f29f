// The page's re-store of its records once saving works again after a fault,
// through the real window (under Xvfb). A profile deleted while the disk is
// full stays deleted: the banner goes only once the storage file no longer
// holds its records. The window stopped (SIGKILL, SIGTERM) at each kind of
// step of the re-store, its page's thread held there by the scenario, loses
// no record. A store larger than the web view lets the page write keeps every
// record when the re-store's writes are refused, and the family reads the
// save-fault banner. Prints the records lost.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-resave.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { storageHome, storedTexts, storeFile, writeStore } from './storageHome.mjs';
import {
  familyRecords,
  inventoryKeyOf,
  PROFILE,
  progressKeyOf,
  PROGRESS_KEY,
  SAVE_FAULT_BANNER,
  scenarioNote,
  stopWhenHeld,
  storageWindows,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-resave-'));
const work = path.join(top, 'faults');
mkdirSync(work);
const home = storageHome(work, { sizeMiB: 64 });
after(() => {
  home.remove();
  rmSync(top, { recursive: true, force: true });
});
const windows = storageWindows(work, home.appData, home.env);

/** Bé Na, and three more children with their records, one deleted in each round that deletes. */
const DELETED = ['p-resave-1', 'p-resave-2', 'p-resave-3'];
const learnerRecords = () =>
  familyRecords([
    { id: PROFILE, coins: 480 },
    ...DELETED.map((id, i) => ({ id, coins: 100 * (i + 1), item: `item-${i}` })),
  ]);

// With several children the page opens on who is learning: Bé Na, as before.
const untilStarted = `const home = () => document.querySelector('[data-lesson-id]');
const picked = () => document.querySelector('main button[aria-current=true]');
if (!(await within(60000, () => home() || picked()))) return 'no start';`;
const untilHome = `if (!home()) picked().click();
if (!(await within(60000, home))) return 'no home';`;
const texts = `Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))`;

/**
 * A round's scenario: notes the texts the page read at start ("start"); the
 * test fills the disk ("fill"); the parent deletes the child `deletes`, or
 * the child makes the other grade the default; once the banner shows, the
 * settings are opened and the test frees the disk ("fault"). Then the
 * reading rate is changed, so that the page checks its saves soon, and from
 * the banner on every call of the page's storage but that one is noted:
 * when `holdAt` (an expression over `calls`, `key` and `held`, the texts the
 * page holds) holds after one, the page's thread is held there ("held", with
 * the calls and those texts) until the test ends the window. Without
 * `holdAt` it notes "saved" (with those texts) once the banner goes.
 */
const roundScenario = (name, { deletes = null, holdAt = null }) =>
  windows.scenario(
    name,
    `const tell = (step, more = {}) => note(JSON.stringify({ step, ...more }));
const deletes = ${JSON.stringify(deletes)};
const nav = (label) => [...document.querySelectorAll('nav button')].find((b) => b.textContent.endsWith(label));
${untilStarted}
tell('start', { texts: ${texts} });
${untilHome}
let change = null;
if (deletes) {
  change = await deletionOf(deletes);
} else {
  const grade = JSON.parse(localStorage.getItem(${JSON.stringify(PROGRESS_KEY)})).state.defaultGrade;
  button('Lớp ' + (grade === 1 ? 2 : 1)).click();
  change = await within(60000, () => button('Có, đặt mặc định'));
}
if (!change) return 'nothing to change';
tell('fill');
if (!(await within(120000, async () => (await storageStatus()).saving === 'disk_full'))) {
  return 'the disk never filled';
}
change.click();
const banner = await within(120000, saveFaultBanner);
if (!banner) return 'no banner';
let held = ${texts};
const calls = [];
let rateWrite = false;
for (const name of ['setItem', 'removeItem']) {
  const original = Storage.prototype[name];
  Storage.prototype[name] = function (key, value) {
    original.call(this, key, value);
    if (rateWrite) return;
    calls.push(name === 'setItem' ? { name, key, value } : { name, key });
    if (${holdAt ?? 'false'}) {
      tell('held', { calls, texts: held });
      // Until the test ends the window; bounded, should it never come.
      for (const end = Date.now() + 600000; Date.now() < end; );
    }
  };
}
if (deletes) button('← Quay lại').click();
(await within(60000, () => nav('Cài đặt')))?.click();
const rate = await within(60000, () =>
  [...document.querySelectorAll('button[aria-pressed=false]')].find((b) => /^[0-9.]+x$/.test(b.textContent.trim())),
);
if (!rate) return 'no reading rate';
tell('fault');
if (!(await within(120000, async () => (await storageStatus()).saving === 'ok'))) return 'the disk stayed full';
rateWrite = true;
rate.click();
rateWrite = false;
held = ${texts};
if (!(await within(120000, () => !saveFaultBanner()))) return 'the banner stayed';
tell('saved', { texts: held });
return JSON.stringify({ banner, calls });`,
  );

/** Waits for the scenario's note of `step`. */
const noted = (window, step) => scenarioNote(window, (n) => n.step === step, step);

const parsed = (text) => {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
};
/** Whether `text` reads as `held`: parse-equal where that is JSON, the same text where it is not. */
const readsAs = (text, held) =>
  parsed(held) === undefined ? text === held : isDeepStrictEqual(parsed(text), parsed(held));

const DELETIONS_KEY = 'quillamo-deleted-profiles';
const idsIn = (note) => (note === undefined ? [] : JSON.parse(note).state.ids);
/** Whether the note of deletions read lacks only ids of children a start found nothing of, and let go. */
const noteLetGo = (held, read) =>
  idsIn(held[DELETIONS_KEY]).every(
    (id) =>
      idsIn(read[DELETIONS_KEY]).includes(id) ||
      !Object.keys(read).some((key) => key.startsWith(`profile:${id}:`)),
  );

/**
 * What a start read against the round before it: the keys lost (a record
 * read not as the page held it when it was stopped, nor, where it was
 * stopped before every record was stored again, as it was stored before the
 * fault; the note of deletions only where it still lists a child whose
 * records are left), and the keys read that the page no longer held (only a
 * deleted child's, which nothing reads, may be left).
 */
function lostAt({ held, before, deleted }, read) {
  const lost = Object.keys(held).filter((key) =>
    key === DELETIONS_KEY
      ? !noteLetGo(held, read)
      : !(key in read) ||
        !(readsAs(read[key], held[key]) || (key in before && readsAs(read[key], before[key]))),
  );
  const extra = Object.keys(read).filter(
    (key) => !(key in held) && !(deleted && key.startsWith(`profile:${deleted}:`)),
  );
  return { lost, extra };
}

// Where the page is held: after the first call of the re-store, after the
// second, and after the first call on a key the page no longer held (a
// deleted child's), once every record is stored again.
const steps = {
  'between the two writes of a record': { holdAt: 'calls.length === 1' },
  'after a record': { holdAt: 'calls.length === 2' },
  'during removals': { holdAt: '!(key in held)', recordsStored: true },
};
const rows = [
  { what: 'no stop, a child deleted', deletes: DELETED[0], recordsStored: true },
  ...Object.entries(steps).flatMap(([step, { holdAt, recordsStored = false }]) =>
    ['SIGKILL', 'SIGTERM'].map((signal, j) => ({
      what: `${signal} ${step}`,
      signal,
      holdAt,
      recordsStored,
      deletes: step === 'during removals' ? DELETED[1 + j] : null,
    })),
  ),
];

test('a child deleted while the disk is full, then a stop at each step of the re-store: no record is lost and the child stays deleted', async () => {
  mkdirSync(path.dirname(storeFile(home.appData)), { recursive: true });
  const seeded = learnerRecords();
  writeStore(storeFile(home.appData), seeded);
  const figures = [];
  // The first start may add records of its own: it is not compared.
  let previous = null;
  let banner;
  for (const [i, row] of [...rows, { what: 'the last start' }].entries()) {
    const window = windows.launch(roundScenario(`round-${i}`, row));
    try {
      const { texts: read } = await noted(window, 'start');
      if (previous) figures.push({ after: previous.what, ...lostAt(previous, read) });
      if (i === rows.length) break;
      await noted(window, 'fill');
      home.fill(0);
      await noted(window, 'fault');
      home.clear();
      const held = row.holdAt
        ? (await stopWhenHeld(window, home.appData, row.signal)).texts
        : (await noted(window, 'saved')).texts;
      const before = row.recordsStored ? {} : read;
      previous = { what: row.what, held, before, deleted: row.deletes ?? null };
      if (row.holdAt) continue;
      const gone = [progressKeyOf(row.deletes), inventoryKeyOf(row.deletes)];
      assert.deepEqual(
        storedTexts(home.appData, gone),
        Object.fromEntries(gone.map((key) => [key, null])),
        'the banner went once the deleted child had no record left in the storage file',
      );
      ({ banner } = (await window.report()).scenario);
    } finally {
      await window.close();
      home.clear();
    }
  }
  for (const { after, lost, extra } of figures) {
    console.log(
      `start after ${after}: ${lost.length} records lost, ${extra.length} read that were not held`,
    );
  }
  assert.deepEqual(
    figures.filter(({ lost, extra }) => lost.length + extra.length > 0),
    [],
  );
  assert.equal(banner, SAVE_FAULT_BANNER, 'page: the save-fault banner');
});

const REFUSED_BANNER =
  'Không lưu được tiến độ học của bé. Phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy nên lần lưu vừa rồi không ghi được. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.';
/** Records of no store that make the store larger than the web view lets the page write. */
const PADS = 48;
const PAD_CHARS = 128 * 1024;

const padText = `def pad(n):
    return ('"' + str(n % 10) * ${PAD_CHARS} + '"').encode('utf-16-le')
`;
/** Adds the records of no store `quillamo-storage-pad-<n>` to the storage file `file`: "nnn…", a JSON text. */
function addPads(file) {
  execFileSync('python3', [
    '-c',
    `import sqlite3, sys
${padText}
db = sqlite3.connect(sys.argv[1])
for n in range(${PADS}):
    db.execute('INSERT INTO ItemTable VALUES (?, ?)', ('quillamo-storage-pad-%d' % n, pad(n)))
db.commit()`,
    file,
  ]);
}

/** The pad records the storage file `file` no longer holds as they were added. */
function padsLost(file) {
  const read = `import json, sqlite3, sys
${padText}
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
rows = dict(db.execute('SELECT key, value FROM ItemTable'))
print(json.dumps([n for n in range(${PADS}) if rows.get('quillamo-storage-pad-%d' % n) != pad(n)]))`;
  return JSON.parse(execFileSync('python3', ['-c', read, file], { encoding: 'utf8' }));
}

test('a store larger than the page may write: the refused re-store removes nothing, and the banner stays', async () => {
  const quotaWork = path.join(top, 'quota');
  const appData = path.join(quotaWork, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  const seeded = learnerRecords();
  writeStore(storeFile(appData), seeded);
  addPads(storeFile(appData));
  const quotaWindows = storageWindows(quotaWork, appData);
  // The page's first write is refused; the next check stores every record
  // again, and the scenario answers once that has run.
  const report = await quotaWindows.run(
    quotaWindows.scenario(
      'over-quota',
      `${untilStarted}
${untilHome}
if (!(await within(120000, saveFaultBanner))) return 'no write refused';
// From the banner on, the page's storage is called only by the re-store,
// which runs whole in one task.
let calls = 0;
for (const name of ['setItem', 'removeItem']) {
  const original = Storage.prototype[name];
  Storage.prototype[name] = function (key, value) {
    calls += 1;
    return original.call(this, key, value);
  };
}
if (!(await within(120000, () => calls > 0))) return 'no re-store';
return JSON.stringify({ calls, banner: saveFaultBanner() });`,
    ),
  );
  const { banner } = report.scenario;
  const inFile = storedTexts(appData, Object.keys(seeded));
  const lost = [
    ...Object.keys(seeded).filter((key) => inFile[key] !== seeded[key]),
    ...padsLost(storeFile(appData)).map((n) => `quillamo-storage-pad-${n}`),
  ];
  const records = Object.keys(seeded).length + PADS;
  console.log(`records lost from the storage file over the quota: ${lost.length} of ${records}`);
  assert.deepEqual(lost, []);
  assert.equal(banner, REFUSED_BANNER, 'page: the save-fault banner');
});
