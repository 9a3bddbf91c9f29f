// The copy a first session owes at its end holds everything the page
// stored, through the real window (under Xvfb). The web view writes the
// page's stores into the storage file in batches, some of them after the
// page is gone, so the end copy waits until the web view has let the
// storage go. A first session's page stores a count again and again until
// the session ends, by SIGTERM or by its window closing; the session's
// newest copy holds the count the storage file holds once every process has
// ended, and the storage is let go by the time the program has ended.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-end-copy.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { heldOpen, storedTexts, storeFile, untilReleased } from './storageHome.mjs';
import { copiesIn, MARK_KEY, recordsIn, scenarioNote, storageWindows } from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-end-copy-'));
after(() => rmSync(top, { recursive: true, force: true }));

// Stores the count every 5 ms from home on, and notes once it has begun.
const counting = `await within(60000, () => document.querySelector('[data-lesson-id]'));
let count = 0;
setInterval(() => localStorage.setItem(${JSON.stringify(MARK_KEY)}, String(++count)), 5);
await within(60000, () => count >= 10);
note(JSON.stringify({ step: 'counting' }));`;

for (const [how, scenario, hold, end] of [
  // The window stays until the signal.
  ['SIGTERM', `${counting}\nawait new Promise(() => {});`, '600000', (window) => window.close()],
  // The probe closes the window once the scenario has answered.
  ['its window closed', `${counting}\nreturn 'counting';`, '0', () => undefined],
]) {
  test(`a first session ended by ${how} while its page stores: its end copy holds the last store`, async () => {
    const work = path.join(top, how.replaceAll(' ', '-'));
    mkdirSync(work);
    const appData = path.join(work, 'data', appIdentifier);
    const windows = storageWindows(work, appData);
    const window = windows.launch(windows.scenario('count', scenario), {
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: hold,
    });
    try {
      await scenarioNote(window, (n) => n.step === 'counting', 'the count');
      await end(window);
      assert.equal(await window.exited, 0);
      assert.equal(heldOpen(path.dirname(storeFile(appData))), false, 'storage let go at exit');
    } finally {
      await window.close();
    }
    await untilReleased(appData);
    const stored = storedTexts(appData, [MARK_KEY])[MARK_KEY];
    const backups = path.join(appData, 'learner-backups');
    const newest = copiesIn(backups).at(-1);
    assert.ok(Number(stored) >= 10, stored);
    assert.equal(recordsIn(path.join(backups, newest))[MARK_KEY], stored);
  });
}
