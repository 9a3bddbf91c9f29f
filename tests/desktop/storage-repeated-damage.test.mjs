// A progress record damaged again and again comes back each time from the
// copy taken before its first damage, through the real window (under Xvfb):
// a child at 100 coins, a start whose copy holds them, then the record cut
// at a new place before each of six starts of one day. The page keeps three
// damaged texts aside at most; every start still puts the 100 coins back,
// and no more copies are kept as the starts go on. Then the same damage
// twice in one day: two children who play between the damages, one's
// record cut to the same text each time and the other's emptied, come back
// with the play before each damage. Prints the coins after each start.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-repeated-damage.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { startToHome } from './storageCopies.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  copiesIn,
  familyRecords,
  PROFILE,
  progressKeyOf,
  PROGRESS_KEY,
  progressState,
  storageWindows,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-repeated-damage-'));
after(() => rmSync(top, { recursive: true, force: true }));

test('the progress record cut before each of six starts of one day: each start puts back the 100 coins', async () => {
  const work = path.join(top, 'six-cuts');
  const appData = path.join(work, 'data', appIdentifier);
  const backups = path.join(appData, 'learner-backups');
  const windows = storageWindows(work, appData);
  const records = familyRecords([{ id: PROFILE, coins: 100 }]);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), records);
  // A start on the sound record: its copy holds the 100 coins.
  await windows.run(windows.readBack());

  const coins = [];
  const copies = [];
  for (let cut = 1; cut <= 6; cut += 1) {
    setRecords(appData, { [PROGRESS_KEY]: records[PROGRESS_KEY].slice(0, 30 + 7 * cut) });
    const scenario = windows.scenario(
      `start-${cut}`,
      `await within(60000, () => document.querySelector('[data-lesson-id]'));
return JSON.stringify(JSON.parse(localStorage.getItem(${JSON.stringify(PROGRESS_KEY)})).state.coins);`,
    );
    coins.push(JSON.parse((await windows.run(scenario)).scenario));
    copies.push(copiesIn(backups).length);
  }
  console.log(
    `coins after each of six cuts: ${coins.join(', ')}; copies kept: ${copies.join(', ')}`,
  );
  assert.deepEqual(coins, [100, 100, 100, 100, 100, 100]);
  // One copy a start, and no more copies kept as the starts go on.
  assert.ok(copies.at(-1) <= copies[2], `copies kept: ${copies.join(', ')}`);
});

/** The coins of a progress record's text; null where it does not read. */
function coinsOf(text) {
  try {
    return JSON.parse(text).state.coins;
  } catch {
    return null;
  }
}

test('the same damage at two starts of one day, cut and emptied: each comes back with the play before it', async () => {
  const work = path.join(top, 'same-damage');
  const appData = path.join(work, 'data', appIdentifier);
  const windows = storageWindows(work, appData);
  const progress = (coins) => JSON.stringify({ state: progressState(coins), version: 0 });
  // One child's record cut to the same 40 characters, the other's emptied.
  const children = [
    { id: PROFILE, damage: progress(150).slice(0, 40) },
    { id: 'p-storage-2', damage: '' },
  ];
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), familyRecords(children.map(({ id }) => ({ id, coins: 150 }))));
  const coinsAfter = [];
  for (let start = 1; start <= 6; start += 1) {
    // Play (10 coins more) before starts 1, 3 and 5; the damage before the others.
    const played = progress(150 + 5 * (start + 1));
    setRecords(
      appData,
      Object.fromEntries(
        children.map(({ id, damage }) => [progressKeyOf(id), start % 2 ? played : damage]),
      ),
    );
    // Two children: the start goes on from the picker to home.
    const { records } = await startToHome({ windows }, `same-damage-${start}`);
    coinsAfter.push(children.map(({ id }) => coinsOf(records[progressKeyOf(id)])));
  }
  console.log(`coins after each start (cut, emptied): ${JSON.stringify(coinsAfter)}`);
  assert.deepEqual(coinsAfter, [
    [160, 160],
    [160, 160],
    [170, 170],
    [170, 170],
    [180, 180],
    [180, 180],
  ]);
});
