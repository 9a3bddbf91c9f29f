// Writes the web view's quota refuses, through the real window (under Xvfb):
// a store that leaves the page no room, the room made again by the scenario
// removing a record of no store. A settings record found damaged keeps the
// child's change: the banner stays until the record on disk holds the
// store's text, and one copy aside holds the damaged text. The move of the
// single-child records into the first profile, its progress copy refused,
// leaves the child the old record's coins at the next start. Prints the
// copies aside and the coins read back.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-refused.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { fillQuota, QUOTA_PAD_KEY, storeFile, writeStore } from './storageHome.mjs';
import {
  familyRecords,
  PROFILE,
  progressKeyOf,
  progressState,
  recordsIn,
  REGISTRY_KEY,
  storageWindows,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-refused-'));
after(() => rmSync(top, { recursive: true, force: true }));

/** Windows on a store of `records`, leaving the page `room` bytes of its quota. */
function storeLeaving(name, records, room) {
  const work = path.join(top, name);
  const appData = path.join(work, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), records);
  fillQuota(storeFile(appData), room);
  return { appData, windows: storageWindows(work, appData) };
}

// The scenario: once home shows and a write was refused, runs `ahead`,
// takes `during` (an expression: what the page holds then), makes room
// again, and answers what it took once the banner went.
const refusedThenRoom = (
  ahead,
  during,
) => `if (!(await within(60000, () => document.querySelector('[data-lesson-id]')))) return 'no home';
if (!(await within(60000, saveFaultBanner))) return 'no write refused';
${ahead}
const held = ${during};
localStorage.removeItem(${JSON.stringify(QUOTA_PAD_KEY)});
if (!(await within(120000, () => !saveFaultBanner()))) return 'the banner stayed';
return JSON.stringify(held);`;

const asideOf = (records, key) =>
  Object.entries(records).filter(([name]) => name.startsWith(`${key}:unreadable:`));

test("a damaged settings record whose copy aside is refused: the banner stays until the record holds the child's change, and one copy holds the damage", async () => {
  const key = 'quillamo-lop1-player-settings';
  // A reading rate as text: the record is read but for it, and kept aside before any write over it.
  const damaged = JSON.stringify({
    state: { defaultReadingRate: 'fast', theme: 'light' },
    version: 0,
  });
  const { appData, windows } = storeLeaving(
    'aside',
    { ...familyRecords([{ id: PROFILE, coins: 480 }]), [key]: damaged },
    0,
  );
  const report = await windows.run(
    windows.scenario(
      'aside',
      refusedThenRoom(
        `[...document.querySelectorAll('nav button')].find((b) => b.textContent.endsWith('Cài đặt')).click();
const rate = await within(60000, () => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === '1.5x'));
if (!rate) return 'no reading rate';
rate.click();`,
        `{
  copies: Object.keys(localStorage).filter((name) => name.startsWith(${JSON.stringify(key)} + ':unreadable:')).length,
  damaged: localStorage.getItem(${JSON.stringify(key)}) === ${JSON.stringify(damaged)},
  banner: Boolean(saveFaultBanner()),
}`,
      ),
    ),
  );
  assert.deepEqual(report.scenario, { copies: 0, damaged: true, banner: true });
  const records = recordsIn(storeFile(appData));
  const copies = asideOf(records, key);
  console.log(
    `the banner went: ${copies.length} copies aside; the record on disk ${records[key] === damaged ? 'still damaged' : records[key]}`,
  );
  assert.equal(JSON.parse(records[key]).state.defaultReadingRate, 1.5);
  assert.deepEqual(
    copies.map(([, text]) => text),
    [damaged],
  );
});

test('the move of the single-child records with their progress copy refused: the child keeps the coins at the next start', async () => {
  // Lessons of no pack make the progress copy larger than the room, which the registry fits in.
  const lessons = Object.fromEntries(
    Array.from({ length: 40 }, (_, i) => [
      `bai-them-${i}`,
      { completed: true, bestScore: 1, stars: 3 },
    ]),
  );
  const progress = progressState(480);
  const legacy = {
    'quillamo-lop1-progress': JSON.stringify({
      state: { ...progress, childName: 'Bé Na', lessons: { ...progress.lessons, ...lessons } },
      version: 0,
    }),
    'quillamo-lop1-inventory': JSON.stringify({ state: { ownedItemIds: ['hat'] }, version: 0 }),
  };
  const { appData, windows } = storeLeaving('move', legacy, 1000);
  const report = await windows.run(
    windows.scenario(
      'move',
      refusedThenRoom(
        '',
        `{
  registry: localStorage.getItem(${JSON.stringify(REGISTRY_KEY)}),
  original: localStorage.getItem('quillamo-lop1-progress') !== null,
}`,
      ),
    ),
  );
  const next = await windows.run(
    windows.scenario(
      'next',
      `if (!(await within(60000, () => document.querySelector('[data-lesson-id]')))) return 'no home';
return JSON.stringify(Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])));`,
    ),
  );
  const records = next.scenario;
  const { profiles } = JSON.parse(records[REGISTRY_KEY]);
  const coins = profiles.map(({ id, name }) => [
    name,
    JSON.parse(records[progressKeyOf(id)] ?? 'null')?.state?.coins,
  ]);
  console.log(`the next start: ${JSON.stringify(coins)}`);
  assert.deepEqual(coins, [['Bé Na', 480]]);
  assert.deepEqual(report.scenario, { registry: null, original: true }, 'the registry waited');
  assert.deepEqual(
    Object.keys(recordsIn(storeFile(appData))).filter((key) => key in legacy),
    [],
  );
});
