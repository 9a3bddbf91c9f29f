// Damaged learner storage put back, and the family told, through the real
// window (under Xvfb), on data homes of their own: damage after the first
// session, whose copy is put back; the notice at 1200x800, told again at
// each start until "Đã hiểu"; the store and every copy damaged; a large store
// put back, with the window's peak memory. Screenshots of both notices are
// left in the build folder as storage-notice-*.png.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-restore.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier, buildDir } from '../e2e/drivers/host.mjs';
import { keptFromTheSeed } from './storageCopies.mjs';
import { foldLog, padStore, pressReturn, storeFile } from './storageHome.mjs';
import {
  copiesIn,
  copyLabel,
  learnerOf,
  PROGRESS_KEY,
  REGISTRY_KEY,
  restoredNotice,
  seedStorageLearner,
  storageWindows,
  storedLearner,
  unrestoredNotice,
} from './storageLearner.mjs';
import { xdotool } from './window.mjs';

const MiB = 1024 * 1024;
const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-restore-'));
after(() => rmSync(top, { recursive: true, force: true }));

/** A data home of its own below `<top>/<name>`: its work folder, learner storage and windows. */
function dataHome(name) {
  const work = path.join(top, name);
  mkdirSync(work);
  const appData = path.join(work, 'data', appIdentifier);
  return { work, appData, windows: storageWindows(work, appData) };
}

/** The copies a status tells as kept for a record, in the order of their keys. */
const keptCopiesOf = (status) => status.kept_copies.toSorted((a, b) => (a.key < b.key ? -1 : 1));
/** The name of the copy taken last. */
const newestCopy = (appData) => copiesIn(path.join(appData, 'learner-backups')).at(-1);
/** The names in `folder` kept aside as damaged. */
const keptAside = (folder) => readdirSync(folder).filter((name) => name.includes('.damaged-'));
/** The peak memory of the process `pid` so far, in bytes. */
const peakMemory = (pid) =>
  Number(/^VmHWM:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;

/** Runs the window on `scenarioFile` to its report; answers the report and the window's peak memory. */
async function measured(windows, scenarioFile) {
  const window = windows.launch(scenarioFile, { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000' });
  try {
    const report = await window.report();
    return { report, peak: peakMemory(window.pid), screens: window.screens() };
  } finally {
    await window.close();
  }
}

/**
 * Runs the window with a scenario that waits for home's storage notice at
 * 1200x800, tells the test, and answers what was on view once the notice is
 * closed and the host has heard it was seen. The test takes a screenshot
 * (`<build>/<shot>.png`) and presses Return, as the family would on the
 * focused "Đã hiểu". Answers the scenario's answer.
 */
async function noticeClosed(windows, shot) {
  const window = windows.launch(
    windows.scenario(
      shot,
      `const status = await storageStatus();
const box = await within(60000, () => innerWidth === 1200 && innerHeight === 800 && storageNotice());
if (!box) return JSON.stringify({ status, shown: null });
const closeButton = box.querySelector('button');
await within(10000, () => document.activeElement === closeButton);
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const r = box.getBoundingClientRect();
const shown = {
  text: box.querySelector('p').innerText.trim(),
  inView: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
  onTop: box.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)),
  focused: document.activeElement === closeButton && closeButton.textContent.trim(),
};
note('notice shown');
const closed = !!(await within(60000, () => !storageNotice()));
const heard = !!(await within(60000, async () => (await storageStatus()).notice === null));
return JSON.stringify({ status, shown, closed, heard, records: records(${JSON.stringify([REGISTRY_KEY, PROGRESS_KEY])}) });`,
    ),
    { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000' },
  );
  try {
    const id = await window.windowId();
    xdotool('windowsize', '--sync', id, 1200, 800);
    const shown = () => window.notes().includes('notice shown');
    // A scenario that gave up answers at once: its answer says what was on view.
    await window.waitFor(() => shown() || existsSync(window.file), 'the notice');
    if (!shown()) return (await window.report()).scenario;
    execFileSync('import', ['-window', id, path.join(buildDir, `${shot}.png`)]);
    pressReturn(id);
    return (await window.report()).scenario;
  } finally {
    await window.close();
  }
}

test('damage after the first session: its copy is put back, and home tells the family at each start until "Đã hiểu"; then the store and every copy damaged: the page starts empty and says so', async () => {
  const { work, appData, windows } = dataHome('first-session');
  await seedStorageLearner(work, appData);
  const { takenAtMs } = copyLabel(newestCopy(appData));
  const kept = keptFromTheSeed(appData);
  const statusOf = (status) => {
    assert.deepEqual(keptCopiesOf(status), kept);
    return { saving: status.saving, notice: status.notice };
  };
  const store = storeFile(appData);
  const storeFolder = path.dirname(store);
  foldLog(appData);
  writeFileSync(store, Buffer.from(readFileSync(store)).fill(0, 0, 100));

  // Put back, then closed at once: the family never saw the notice.
  const unseen = await windows.run(
    windows.scenario('closed-at-once', 'return JSON.stringify(await storageStatus());'),
  );
  const notice = statusOf(unseen.scenario).notice;
  assert.deepEqual(notice, {
    id: notice?.id,
    cause: 'damaged',
    restored_from_ms: takenAtMs,
    kept_aside_in: storeFolder,
  });

  const told = await noticeClosed(windows, 'storage-notice-1200x800');
  assert.deepEqual(statusOf(told.status), { saving: 'ok', notice });
  assert.deepEqual(learnerOf(told.records), storedLearner);
  assert.deepEqual(told.shown, {
    text: restoredNotice(takenAtMs, storeFolder),
    inView: true,
    onTop: true,
    focused: 'Đã hiểu',
  });
  assert.equal(told.closed && told.heard, true);

  // Seen: the next start tells nothing.
  const after = (await windows.run(windows.readBack())).scenario;
  assert.deepEqual(statusOf(after.status), { saving: 'ok', notice: null });
  assert.equal(after.notice, null, 'page: no notice');
  assert.deepEqual(learnerOf(after.records), storedLearner);

  // The store and every copy damaged.
  foldLog(appData);
  const damaged = Buffer.from(readFileSync(store)).fill(0xab, 0, 100);
  writeFileSync(store, damaged);
  const backups = path.join(appData, 'learner-backups');
  const copies = copiesIn(backups).map((name) => path.join(backups, name));
  for (const copy of copies) writeFileSync(copy, readFileSync(copy).subarray(0, 2048));
  const asideBefore = keptAside(storeFolder);

  const empty = await noticeClosed(windows, 'storage-notice-no-copy-1200x800');
  assert.deepEqual(statusOf(empty.status), {
    saving: 'ok',
    notice: {
      id: empty.status.notice?.id,
      cause: 'damaged',
      restored_from_ms: null,
      kept_aside_in: storeFolder,
    },
  });
  assert.equal(empty.records[PROGRESS_KEY], null);
  assert.ok(!JSON.stringify(empty.records[REGISTRY_KEY]).includes(storedLearner.profiles[0].id));
  const aside = keptAside(storeFolder).filter(
    (name) =>
      name.startsWith('app_localhost_0.localstorage.damaged-') && !asideBefore.includes(name),
  );
  assert.equal(aside.length, 1);
  assert.ok(readFileSync(path.join(storeFolder, aside[0])).equals(damaged));
  assert.deepEqual(empty.shown, {
    text: unrestoredNotice(storeFolder),
    inView: true,
    onTop: true,
    focused: 'Đã hiểu',
  });
});

test('a large store damaged: the window shows as usual, the copy is streamed back, and peak memory stays far below the store', async () => {
  const { work, appData, windows } = dataHome('large');
  await seedStorageLearner(work, appData);
  const kept = keptFromTheSeed(appData);
  const usualPeak = (await measured(windows, windows.readBack())).peak;
  const store = storeFile(appData);
  // Rows of a table of their own beside the page's records, written through SQLite.
  padStore(store, 64);
  const size = readFileSync(store).length;
  assert.ok(size >= 64 * MiB, `${size} bytes`);

  // This start takes the large copy.
  assert.deepEqual(
    learnerOf((await windows.run(windows.readBack())).scenario.records),
    storedLearner,
  );
  const newest = newestCopy(appData);
  foldLog(appData);
  const bytes = readFileSync(store);
  writeFileSync(store, bytes.fill(0xab, bytes.length / 2 - 2048, bytes.length / 2 + 2048));

  const { report, peak, screens } = await measured(windows, windows.readBack(60000));
  assert.ok(
    screens.every((screen) => Object.keys(screen).join() === 'storage_check'),
    JSON.stringify(screens),
  );
  console.log(
    `large restore: peak memory ${(peak / MiB).toFixed(0)} MiB with a ${(size / MiB).toFixed(0)} MiB store (a plain start: ${(usualPeak / MiB).toFixed(0)} MiB)`,
  );
  const { status, records, notice } = report.scenario;
  const { takenAtMs } = copyLabel(newest);
  assert.equal(status.notice?.restored_from_ms, takenAtMs);
  assert.deepEqual(keptCopiesOf(status), kept);
  assert.deepEqual(learnerOf(records), storedLearner);
  assert.equal(readFileSync(store).length, size);
  assert.ok(peak < usualPeak + size / 2, 'the copy is not held whole in memory');
  assert.equal(notice, restoredNotice(takenAtMs, path.dirname(store)), 'page: the notice');
});
