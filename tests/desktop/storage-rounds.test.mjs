// The disk fills and is freed again while the window stays open, round after
// round (the data home a 64 MiB tmpfs, as root). Each round the child changes
// its progress while the disk is full, the family reads the save-fault
// banner, the space comes back, and the banner goes only once the records
// are in the storage file; a fresh start reads every round's records back.
// Prints the rounds lost.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-rounds.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { keptFromTheSeed } from './storageCopies.mjs';
import { storageHome, storedTexts, untilStored } from './storageHome.mjs';
import {
  learnerOf,
  PROGRESS_KEY,
  REGISTRY_KEY,
  SAVE_FAULT_BANNER,
  seedStorageLearner,
  scenarioNote,
  storageWindows,
  storedLearner,
} from './storageLearner.mjs';

const ROUNDS = 5;
/** Round n's key of no store, written while the disk is full: this and n. */
const ROUND_KEY = 'quillamo-storage-round-';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-rounds-'));
const home = storageHome(work, { sizeMiB: 64 });
after(() => {
  home.remove();
  rmSync(work, { recursive: true, force: true });
});
const windows = storageWindows(work, home.appData, home.env);

// Each round a key of no store is set, then the child picks the other grade
// on home and keeps it as the default (a write of the whole progress record)
// while the disk is full. The scenario and the test take turns
// through notes: "fill" (the prompt is open, the disk may fill), "free" (the
// banner shows), "saved" (the banner went; the page's texts of both keys).
const rounds = windows.scenario(
  'rounds',
  `const progressKey = ${JSON.stringify(PROGRESS_KEY)};
const tell = (step, round, more = {}) => note(JSON.stringify({ step, round, ...more }));
if (!(await within(60000, () => document.querySelector('[data-lesson-id]')))) return 'no home';
for (let round = 1; round <= ${ROUNDS}; round += 1) {
  // A key of no store, written before the disk fills: only the stores'
  // writes are stored again after a fault.
  const key = ${JSON.stringify(ROUND_KEY)} + round;
  localStorage.setItem(key, JSON.stringify('kept in round ' + round));
  button('Lớp ' + (round % 2 === 1 ? 2 : 1)).click();
  const keep = await within(60000, () => button('Có, đặt mặc định'));
  if (!keep) return 'round ' + round + ': no default-grade prompt';
  tell('fill', round);
  if (!(await within(120000, async () => (await storageStatus()).saving === 'disk_full'))) {
    return 'round ' + round + ': the disk never filled';
  }
  keep.click();
  const banner = await within(120000, saveFaultBanner);
  tell('free', round, { banner });
  if (!(await within(120000, () => !saveFaultBanner()))) return 'round ' + round + ': the banner stayed';
  tell('saved', round, { texts: { [progressKey]: localStorage.getItem(progressKey), [key]: localStorage.getItem(key) } });
}
return 'done';`,
);

test(`space freed while the window runs, ${ROUNDS} rounds: every round's records reach the storage file before the banner goes`, async () => {
  await seedStorageLearner(work, home.appData);
  const keptForTheSeed = keptFromTheSeed(home.appData).map((copy) => copy.key);
  const window = windows.launch(rounds);
  const note = (step, round) =>
    scenarioNote(window, (n) => n.step === step && n.round === round, `round ${round}: ${step}`);
  const lost = [];
  const banners = [];
  let report;
  try {
    for (let round = 1; round <= ROUNDS; round += 1) {
      await note('fill', round);
      await untilStored(home.appData, JSON.stringify(`kept in round ${round}`));
      home.fill(0);
      banners.push((await note('free', round)).banner);
      home.clear();
      const { texts } = await note('saved', round);
      const inFile = storedTexts(home.appData, Object.keys(texts));
      if (JSON.stringify(inFile) !== JSON.stringify(texts)) lost.push({ round, texts, inFile });
    }
    report = await window.report();
    assert.equal(await window.exited, 0);
  } finally {
    await window.close();
    home.clear();
  }
  assert.equal(report.scenario, 'done');

  const keys = Array.from({ length: ROUNDS }, (_, i) => `${ROUND_KEY}${i + 1}`);
  const restarted = await windows.run(windows.readBack(0, [REGISTRY_KEY, PROGRESS_KEY, ...keys]));
  const { records } = restarted.scenario;
  for (const [i, key] of keys.entries()) {
    if (records[key] !== `kept in round ${i + 1}` && !lost.some((l) => l.round === i + 1)) {
      lost.push({ round: i + 1, afterRestart: records[key] });
    }
  }
  console.log(`rounds lost: ${lost.length} of ${ROUNDS}`);
  assert.deepEqual(lost, []);
  // The last round kept grade 2 (odd rounds pick it).
  assert.deepEqual(learnerOf(records), { ...storedLearner, defaultGrade: ROUNDS % 2 ? 2 : 1 });
  // The progress changed since the copy before the rounds: that copy is kept
  // for it, beside what the seed's first copy is kept for.
  const { kept_copies: kept, ...status } = restarted.scenario.status;
  assert.deepEqual(status, { saving: 'ok', notice: null });
  assert.deepEqual(
    kept.map((copy) => copy.key).toSorted(),
    [...new Set([PROGRESS_KEY, ...keptForTheSeed])].toSorted(),
  );

  assert.deepEqual(banners, Array(ROUNDS).fill(SAVE_FAULT_BANNER), 'page: the save-fault banner');
});
