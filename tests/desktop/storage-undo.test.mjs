// The re-store after a fault stores what the page's stores hold, through the
// real window (the data home a 64 MiB tmpfs, as root). On a full disk the web
// view may take a burst of large writes, then set the keys back to their
// earlier texts behind the page. The child makes grade 2 the default (a
// progress record of about 200 KiB) after such a burst, and the record's
// earlier text is set back behind the page (by the scenario where the web
// view did not); the disk is freed, fills again once the re-store has begun,
// and is freed again. The banner
// goes only once the storage file holds the child's change, and the next
// start opens on grade 2 with every record stored before. Prints the
// changes missing from the file when the banner went.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-undo.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { storageHome, storedTexts, storeFile, writeStore } from './storageHome.mjs';
import {
  learnerOf,
  PROFILE,
  progressState,
  PROGRESS_KEY,
  REGISTRY_KEY,
  SAVE_FAULT_BANNER,
  scenarioNote,
  storageWindows,
} from './storageLearner.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-undo-'));
const home = storageHome(work, { sizeMiB: 64 });
after(() => {
  home.remove();
  rmSync(work, { recursive: true, force: true });
});
const windows = storageWindows(work, home.appData, home.env);

/** Lessons of no pack that make the progress record about 200 KiB. */
const padLessons = Object.fromEntries(
  Array.from({ length: 3600 }, (_, i) => [
    `bai-them-${i}`,
    { completed: true, bestScore: 1, stars: 3 },
  ]),
);
const progress = progressState(480);
const seeded = {
  [REGISTRY_KEY]: JSON.stringify({
    profiles: [{ id: PROFILE, name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: PROFILE,
  }),
  [PROGRESS_KEY]: JSON.stringify({
    state: { ...progress, lessons: { ...progress.lessons, ...padLessons } },
    version: 0,
  }),
};
/** Large records of no store, stored before, that the burst writes over before the child's change. */
const BURST = 7;
const BURST_KEY = 'quillamo-storage-burst-';
const burstText = (n, round) => JSON.stringify(`${round}:${String(n).repeat(100 * 1024)}`);
for (let n = 0; n < BURST; n += 1) seeded[`${BURST_KEY}${n}`] = burstText(n, 'before');

// The scenario and the test take turns through notes: "fill" (the grade
// prompt is open), "full" (the banner shows, with whether the web view set
// the child's change back), "restoring" (the re-store's first write, the
// page's thread held a moment so the disk fills again under it), "full-again"
// (the host says the disk is full again), "saved" (the banner went).
const undo = windows.scenario(
  'undo',
  `const key = ${JSON.stringify(PROGRESS_KEY)};
const tell = (step, more = {}) => note(JSON.stringify({ step, ...more }));
const grade = () => JSON.parse(localStorage.getItem(key)).state.defaultGrade;
if (!(await within(60000, () => document.querySelector('[data-lesson-id]')))) return 'no home';
button('Lớp 2').click();
const keep = await within(60000, () => button('Có, đặt mặc định'));
if (!keep) return 'no default-grade prompt';
tell('fill');
if (!(await within(120000, async () => (await storageStatus()).saving === 'disk_full'))) {
  return 'the disk never filled';
}
for (let n = 0; n < ${BURST}; n += 1) {
  localStorage.setItem(${JSON.stringify(BURST_KEY)} + n, JSON.stringify('during:' + String(n).repeat(100 * 1024)));
}
const earlier = localStorage.getItem(key);
keep.click();
const takenAs = grade();
const setBack = await within(5000, () => grade() !== 2);
// Where the web view did not set the change back here, it is set back as it
// does: the storage answers the earlier text, behind the page's store.
if (!setBack) localStorage.setItem(key, earlier);
const burstSetBack = [...Array(${BURST}).keys()].filter((n) => !localStorage.getItem(${JSON.stringify(BURST_KEY)} + n).startsWith('"during:')).length;
const banner = await within(120000, saveFaultBanner);
if (!banner) return 'no banner';
let restoring = false;
const original = Storage.prototype.setItem;
Storage.prototype.setItem = function (name, value) {
  original.call(this, name, value);
  if (restoring || name !== key) return;
  restoring = true;
  tell('restoring');
  // The test fills the disk meanwhile; bounded, for the writes after this one.
  for (const end = Date.now() + 3000; Date.now() < end; );
};
tell('full', { takenAs, setBack: Boolean(setBack), burstSetBack, banner });
if (!(await within(120000, () => restoring))) return 'no re-store';
if (!(await within(120000, async () => (await storageStatus()).saving === 'disk_full'))) {
  return 'the disk never filled again';
}
// The page learns of the fault at its own next check: the banner is waited for.
tell('full-again', { banner: await within(120000, saveFaultBanner) });
if (!(await within(120000, () => !saveFaultBanner()))) return 'the banner stayed';
tell('saved');
return 'done';`,
);

/** Adds `records` to the storage file `file`, through SQLite; they come on standard input (too large for an argument). */
function addRecords(file, records) {
  execFileSync(
    'python3',
    [
      '-c',
      `import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in json.load(sys.stdin).items():
    db.execute('INSERT INTO ItemTable VALUES (?, ?)', (key, value.encode('utf-16-le')))
db.commit()`,
      file,
    ],
    { input: JSON.stringify(records) },
  );
}

const noted = (window, step) => scenarioNote(window, (n) => n.step === step, step);
const gradeIn = (text) => (text === null ? null : JSON.parse(text).state.defaultGrade);

test('a burst of large writes set back behind the page on a full disk, then a second fault during the re-store: the banner goes only once the child change is stored', async () => {
  mkdirSync(path.dirname(storeFile(home.appData)), { recursive: true });
  writeStore(storeFile(home.appData), {});
  addRecords(storeFile(home.appData), seeded);
  const window = windows.launch(undo);
  let full;
  let fullAgain;
  let missingAtBanner;
  try {
    await noted(window, 'fill');
    home.fill(0);
    full = await noted(window, 'full');
    home.clear();
    await noted(window, 'restoring');
    home.fill(0);
    fullAgain = await noted(window, 'full-again');
    home.clear();
    await noted(window, 'saved');
    // What the file held when the banner went: the child's change, or not.
    missingAtBanner =
      gradeIn(storedTexts(home.appData, [PROGRESS_KEY])[PROGRESS_KEY]) === 2 ? 0 : 1;
    assert.equal((await window.report()).scenario, 'done');
  } finally {
    await window.close();
    home.clear();
  }
  console.log(
    `web view set the change back behind the page: ${full.setBack} (read back as grade ${full.takenAs} at once); burst records set back: ${full.burstSetBack} of ${BURST}`,
  );
  console.log(
    `the child's changes missing from the storage file when the banner went: ${missingAtBanner} of 1`,
  );

  const restarted = await windows.run(windows.readBack(0, Object.keys(seeded)));
  const { records } = restarted.scenario;
  assert.equal(learnerOf(records).defaultGrade, 2, 'the next start opens on grade 2');
  // Every record stored before the fault, as it was but for the child's change.
  assert.deepEqual(records[REGISTRY_KEY], JSON.parse(seeded[REGISTRY_KEY]));
  assert.deepEqual(
    records[PROGRESS_KEY].state.lessons,
    JSON.parse(seeded[PROGRESS_KEY]).state.lessons,
  );
  assert.equal(missingAtBanner, 0);
  assert.equal(full.banner, SAVE_FAULT_BANNER, 'page: the save-fault banner');
  assert.equal(
    fullAgain.banner,
    SAVE_FAULT_BANNER,
    'page: the banner while the disk is full again',
  );
});
