// The learner's storage through the real window (under Xvfb): a data home
// that fills up or turns read-only, a window killed just after a save, a
// damaged storage file, a copy dated in the future, links that lead out of
// the data home, a storage file deleted with its log. Nothing stored before
// is lost, and the family is told. One data home and one learner serve the
// whole file, in order.
//
// Each check of the host's side comes first; the texts the family reads (the
// fault screen's, the save-fault banner, the notice on home) are checked
// after it, in assertions marked "page:" where the page shows them.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage.test.mjs
import assert from 'node:assert/strict';
import {
  copyFileSync,
  existsSync,
  lstatSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  renameSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  foldLog,
  pressReturn,
  snapshot,
  storageHome,
  storedTexts,
  storeFile,
  untilStored,
  writeStore,
} from './storageHome.mjs';
import {
  copiesIn,
  copyLabel,
  diskFullText,
  learnerOf,
  MARK_KEY,
  missingNotice,
  readOnlyText,
  recordsIn,
  restoredNotice,
  SAVE_FAULT_BANNER,
  seedStorageLearner,
  storageWindows,
  storedLearner,
} from './storageLearner.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-'));
const home = storageHome(work);
after(() => {
  home.remove();
  rmSync(work, { recursive: true, force: true });
});
const windows = storageWindows(work, home.appData, home.env);
const stored = { ...storedLearner };
const storeFolder = path.dirname(storeFile(home.appData));
const copiesFolder = path.join(home.appData, 'learner-backups');
/** The copies, oldest taken first. */
const copies = () => copiesIn(copiesFolder);
/** The names in `folder` kept aside as damaged. */
const keptAside = (folder) => readdirSync(folder).filter((name) => name.includes('.damaged-'));
/** The mark stored last, and the host's notice that the page has shown last. */
let mark = null;
let notice = null;
// The copy of the first session, kept for the copy dated in the future.
const firstCopy = path.join(work, 'first-copy.sqlite');
let firstCopyName;

before(async () => {
  await seedStorageLearner(work, home.appData);
  [firstCopyName] = copies();
  copyFileSync(path.join(copiesFolder, firstCopyName), firstCopy);
});

test('a full, then read-only data home: the window says so and writes nothing; it opens once the fault clears', async () => {
  home.fill(8);
  const before = snapshot(home.appData);
  const window = windows.launch(windows.readBack());
  try {
    const full = await window.report();
    const id = await window.windowId();
    /** Presses "Thử lại" and answers the probe's next report. */
    const retry = () => {
      rmSync(window.file);
      pressReturn(id);
      return window.report();
    };

    home.clear();
    home.readOnly();
    const readOnly = await retry();
    assert.deepEqual(snapshot(home.appData), before, 'nothing written while a fault stands');

    home.clear();
    const page = await retry();
    assert.equal(page.page?.mounted, true);
    assert.deepEqual(page.scenario.status, { saving: 'ok', notice: null, kept_copies: [] });
    assert.deepEqual(learnerOf(page.scenario.records), stored);
    assert.equal(await window.exited, 0);

    // An injected fault reports no room left at all.
    const fault = (text) => ({ storage_fault: { text, button: 'Thử lại', focused: true } });
    assert.deepEqual(full, fault(diskFullText(home.tmpfs ? 8 : 0, home.appData)));
    assert.deepEqual(readOnly, fault(readOnlyText(storeFolder)));
    // A fault of another kind than the one shown is no fault found again.
    const faults = window.screens().filter((screen) => screen.storage_fault);
    assert.equal(faults.length, 2);
    assert.equal(faults[1].storage_fault.still_line, undefined);
  } finally {
    await window.close();
    home.clear();
  }
});

test('the disk fills while the window runs: saving is reported failed, and nothing stored is lost', async () => {
  // Stored once the page has asked the host before the fault; the disk fills then.
  const asked = JSON.stringify(`asked-before-the-disk-fills-${process.pid}`);
  const window = windows.launch(
    windows.scenario(
      'running',
      `const before = await storageStatus();
localStorage.setItem(${JSON.stringify(MARK_KEY)}, ${JSON.stringify(asked)});
const during = await within(60000, async () => {
  const now = await storageStatus();
  return now.saving !== 'ok' && now;
});
// The child goes on: makes grade 2 the default, a store write that cannot be kept.
button('Lớp 2')?.click();
(await within(5000, () => button('Có, đặt mặc định')))?.click();
const banner = await within(10000, saveFaultBanner);
return JSON.stringify({ before, during, banner });`,
    ),
  );
  let report;
  try {
    await untilStored(home.appData, asked);
    home.fill(0);
    report = await window.report();
    assert.equal(await window.exited, 0);
  } finally {
    await window.close();
    home.clear();
  }
  assert.deepEqual(report.scenario.before, { saving: 'ok', notice: null, kept_copies: [] });
  assert.deepEqual(report.scenario.during, { saving: 'disk_full', notice: null, kept_copies: [] });

  const restarted = await windows.run(windows.readBack());
  assert.deepEqual(restarted.scenario.status, { saving: 'ok', notice: null, kept_copies: [] });
  // The grade chosen during the fault, never freed while the window ran, may
  // or may not have been kept; all else was.
  const learner = learnerOf(restarted.scenario.records);
  assert.ok([1, 2].includes(learner.defaultGrade), `default grade ${learner.defaultGrade}`);
  stored.defaultGrade = learner.defaultGrade;
  assert.deepEqual(learner, stored);
  assert.equal(restarted.scenario.records[MARK_KEY], JSON.parse(asked));

  assert.equal(report.scenario.banner, SAVE_FAULT_BANNER, 'page: the save-fault banner');
});

test('the window killed with SIGKILL just after a save: the next start keeps the save and restores nothing', async () => {
  const saved = JSON.stringify(`saved-before-sigkill-${process.pid}`);
  const window = windows.launch(
    windows.scenario(
      'killed',
      `localStorage.setItem(${JSON.stringify(MARK_KEY)}, ${JSON.stringify(saved)});
await new Promise(() => undefined);`,
    ),
  );
  await untilStored(home.appData, saved);
  process.kill(window.pid, 'SIGKILL');
  await window.exited;
  const asideBefore = keptAside(storeFolder);

  // Started at once: the killed window's web view processes may still hold the store.
  const run = await windows.run(windows.readBack());
  assert.deepEqual(run.scenario.status, { saving: 'ok', notice: null, kept_copies: [] });
  assert.equal(run.scenario.records[MARK_KEY], JSON.parse(saved));
  assert.deepEqual(learnerOf(run.scenario.records), stored);
  assert.deepEqual(keptAside(storeFolder), asideBefore);
  mark = JSON.parse(saved);
});

/**
 * Damages the store with `damage` (its bytes to the damaged bytes), starts
 * the window, and checks the learner came back from the copy `from` (the
 * newest by default), the damaged bytes were kept aside, and the family was
 * told.
 */
async function restoredAfter(damage, from = copies().at(-1)) {
  const file = storeFile(home.appData);
  foldLog(home.appData);
  const damaged = damage(readFileSync(file));
  writeFileSync(file, damaged);
  const asideBefore = keptAside(storeFolder);

  const run = await windows.run(windows.readBack(60000));
  const { takenAtMs } = copyLabel(from);
  const { status, records } = run.scenario;
  assert.equal(typeof status.notice?.id, 'string');
  assert.deepEqual(status, {
    saving: 'ok',
    notice: {
      id: status.notice.id,
      cause: 'damaged',
      restored_from_ms: takenAtMs,
      kept_aside_in: storeFolder,
    },
    kept_copies: [],
  });
  assert.deepEqual(learnerOf(records), stored);
  assert.equal(records[MARK_KEY], mark);
  const aside = keptAside(storeFolder).filter(
    (name) =>
      name.startsWith('app_localhost_0.localstorage.damaged-') && !asideBefore.includes(name),
  );
  assert.equal(aside.length, 1);
  assert.ok(readFileSync(path.join(storeFolder, aside[0])).equals(damaged));
  assert.ok(existsSync(path.join(copiesFolder, from)), 'the copy put back is kept');

  assert.equal(run.scenario.notice, restoredNotice(takenAtMs, storeFolder), 'page: the notice');
  notice = status.notice;
}

const damages = {
  'made empty': () => Buffer.alloc(0),
  'cut to half': (bytes) => bytes.subarray(0, bytes.length / 2),
  '4 KiB overwritten in its middle': (bytes) =>
    Buffer.from(bytes).fill(0xab, bytes.length / 2 - 2048, bytes.length / 2 + 2048),
  'given a zeroed header': (bytes) => Buffer.from(bytes).fill(0, 0, 100),
};

for (const [what, damage] of Object.entries(damages)) {
  test(`the storage file ${what}: the newest copy is put back and the family told`, () =>
    restoredAfter(damage));
}

test('a copy dated in the future: the copy taken last is put back, and its time is told', async () => {
  // The first session's copy, under its own place in the order, as if the
  // clock had then been a year ahead.
  const { sequence } = copyLabel(firstCopyName);
  const ahead = `storage-${String(sequence).padStart(6, '0')}-2027-12-01T08-00-00.000Z.sqlite`;
  const newest = copies().at(-1);
  assert.ok(sequence < copyLabel(newest).sequence);
  copyFileSync(firstCopy, path.join(copiesFolder, ahead));
  await restoredAfter(damages['given a zeroed header'], newest);
});

/** A folder outside the data home holding a sound store whose mark is `outside`, and its path. */
function outsideStore(name) {
  const folder = path.join(work, name);
  mkdirSync(folder);
  const file = path.join(folder, 'store.sqlite');
  writeStore(file, { [MARK_KEY]: '"outside"' });
  return { folder, file };
}

/** Whether any copy holds the outside store's mark. */
const copiesHoldOutside = () =>
  copies().some((name) =>
    readFileSync(path.join(copiesFolder, name)).includes(Buffer.from('"outside"', 'utf16le')),
  );

/** The one name new in `folder` since `before` kept aside for `name`: a link still, to `target`. */
function linkKeptAside(folder, before, name, target) {
  const aside = keptAside(folder).filter(
    (n) => n.startsWith(`${name}.damaged-`) && !before.includes(n),
  );
  assert.equal(aside.length, 1);
  const file = path.join(folder, aside[0]);
  assert.ok(lstatSync(file).isSymbolicLink());
  assert.equal(readlinkSync(file), target);
}

test('the copies folder a link out of the data home: kept aside as a link, nothing read or written there', async () => {
  const outside = outsideStore('outside-copies');
  // A sound copy there, last in the order: it must not be put back or listed.
  renameSync(
    outside.file,
    path.join(outside.folder, 'storage-999999-2026-01-01T00-00-00.000Z.sqlite'),
  );
  rmSync(copiesFolder, { recursive: true });
  symlinkSync(outside.folder, copiesFolder);
  const before = snapshot(outside.folder);

  const run = await windows.run(windows.readBack());
  assert.deepEqual(run.scenario.status, { saving: 'ok', notice, kept_copies: [] });
  assert.deepEqual(learnerOf(run.scenario.records), stored);
  assert.equal(run.scenario.records[MARK_KEY], mark);
  linkKeptAside(home.appData, [], 'learner-backups', outside.folder);
  assert.ok(lstatSync(copiesFolder).isDirectory());
  assert.equal(copies().length, 1, "this start's copy");
  assert.equal(copiesHoldOutside(), false);
  assert.deepEqual(snapshot(outside.folder), before);
});

test('the storage file a link out of the data home: kept aside as a link, the newest copy put back', async () => {
  const outside = outsideStore('outside-store');
  const bytes = readFileSync(outside.file);
  rmSync(storeFile(home.appData));
  symlinkSync(outside.file, storeFile(home.appData));
  const before = snapshot(outside.folder);
  const asideBefore = keptAside(storeFolder);
  const newest = copies().at(-1);

  const run = await windows.run(windows.readBack(60000));
  const { takenAtMs } = copyLabel(newest);
  const { status, records } = run.scenario;
  assert.deepEqual(status.notice, {
    id: status.notice.id,
    cause: 'damaged',
    restored_from_ms: takenAtMs,
    kept_aside_in: storeFolder,
  });
  assert.notEqual(status.notice.id, notice.id);
  assert.deepEqual(learnerOf(records), stored);
  assert.equal(records[MARK_KEY], mark);
  linkKeptAside(storeFolder, asideBefore, 'app_localhost_0.localstorage', outside.file);
  assert.ok(lstatSync(storeFile(home.appData)).isFile());
  assert.equal(copiesHoldOutside(), false);
  assert.deepEqual(snapshot(outside.folder), before);
  assert.ok(readFileSync(outside.file).equals(bytes));

  assert.equal(run.scenario.notice, restoredNotice(takenAtMs, storeFolder), 'page: the notice');
});

test('the storage file missing, deleted with its log: the newest copy is put back whole and told as missing, nothing kept aside', async () => {
  const file = storeFile(home.appData);
  const newest = copies().at(-1);
  const copied = recordsIn(path.join(copiesFolder, newest));
  for (const suffix of ['', '-wal', '-shm']) rmSync(`${file}${suffix}`, { force: true });
  const asideBefore = [keptAside(storeFolder), keptAside(home.appData)];

  const run = await windows.run(windows.readBack(60000));
  const { status } = run.scenario;
  assert.deepEqual(status, {
    saving: 'ok',
    notice: {
      id: status.notice?.id,
      cause: 'missing',
      restored_from_ms: copyLabel(newest).takenAtMs,
      kept_aside_in: null,
    },
    kept_copies: [],
  });
  assert.notEqual(status.notice.id, notice.id);
  assert.deepEqual(
    [keptAside(storeFolder), keptAside(home.appData)],
    asideBefore,
    'nothing kept aside',
  );
  const back = storedTexts(home.appData, Object.keys(copied));
  const lost = Object.keys(copied).filter((key) => back[key] !== copied[key]);
  console.log(
    `missing store: ${Object.keys(copied).length} records in the copy, ${lost.length} not back`,
  );
  assert.deepEqual(back, copied, 'every record of the copy');
  assert.deepEqual(learnerOf(run.scenario.records), stored);
  assert.equal(run.scenario.records[MARK_KEY], mark);

  assert.equal(
    run.scenario.notice,
    missingNotice(copyLabel(newest).takenAtMs),
    'page: the notice names no kept-aside folder',
  );
});
