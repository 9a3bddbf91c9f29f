// A progress record found cut comes back from the copy of the store taken
// before the cut, through the real window (under Xvfb): a child at 100 coins,
// a start whose copy holds them, the record cut at 40 characters, then three
// starts. The first has the 100 coins back and tells from which copy; the
// second, the first closed before "Đã hiểu", tells it again and is closed
// with "Đã hiểu"; the third tells nothing.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-kept-copy.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  copyLabel,
  progressState,
  PROFILE,
  PROGRESS_KEY,
  putBackFrom,
  RECORDS_BACK,
  REGISTRY_KEY,
  storageWindows,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-kept-copy-'));
after(() => rmSync(top, { recursive: true, force: true }));

test('a record cut at 40 characters: its coins back from the copy taken before the cut, told until "Đã hiểu"', async () => {
  const work = path.join(top, 'cut');
  const appData = path.join(work, 'data', appIdentifier);
  const backups = path.join(appData, 'learner-backups');
  const windows = storageWindows(work, appData);
  const progress = JSON.stringify({ state: progressState(100), version: 0 });
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), {
    [REGISTRY_KEY]: JSON.stringify({
      profiles: [{ id: PROFILE, name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
      activeProfileId: PROFILE,
    }),
    [PROGRESS_KEY]: progress,
  });
  // A start on the sound record: its copy holds the 100 coins.
  await windows.run(windows.readBack());
  const [before] = readdirSync(backups).filter((name) => name.endsWith('.sqlite'));
  setRecords(appData, { [PROGRESS_KEY]: progress.slice(0, 40) });

  const starts = [];
  for (const n of [1, 2, 3]) {
    const scenario = windows.scenario(
      `start-${n}`,
      `await within(60000, () => document.querySelector('[data-lesson-id]'));
const box = storageNotice();
const told = box && [...box.querySelectorAll('p')].map((p) => p.innerText.trim());
${n === 2 ? "if (box) { button('Đã hiểu').click(); await within(60000, () => !storageNotice()); }" : ''}
return JSON.stringify({ told, coins: JSON.parse(localStorage.getItem(${JSON.stringify(PROGRESS_KEY)})).state.coins });`,
    );
    starts.push((await windows.run(scenario)).scenario);
  }

  const told = [
    RECORDS_BACK,
    `Tiến độ học của Bé Na ${putBackFrom(copyLabel(before).takenAtMs)}. Những gì bé học sau lúc đó có thể không còn nữa.`,
  ];
  assert.deepEqual(starts, [
    { told, coins: 100 },
    { told, coins: 100 },
    { told: null, coins: 100 },
  ]);
});
