// A progress record damaged again and again comes back each time from the
// copy taken before its first damage, through the real window (under Xvfb):
// a child at 100 coins, a start whose copy holds them, then the record cut
// at a new place before each of six starts of one day. The page keeps three
// damaged texts aside at most; every start still puts the 100 coins back,
// and no more copies are kept as the starts go on.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-repeated-damage.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  copiesIn,
  familyRecords,
  PROFILE,
  PROGRESS_KEY,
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
