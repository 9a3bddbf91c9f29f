// Closing the real window (under Xvfb), as a family does through the window
// manager, or ending it with SIGTERM, while the first checks of long pack
// entries run: the program takes the window off the screen (the X server
// shows it unmapped and withdrawn, not torn down when the program ends; the
// time it took is printed, see measure-requests.mjs for it under load), and
// the program ends within 5 s of the close
// (the acceptance bound, measured from the close to the exit), exit status
// 0, with the copy a first day owes at its end taken after the web view let
// the storage go, so it holds the page's last store. The four entries are
// 16 GiB of zero bytes in a sparse pack file (no disk, no time to build):
// the checks under way of entries of 4 GiB may end within 5 s on a fast
// machine even when nothing stops them, those of 16 GiB take far longer.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/close-while-checking.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { copySamplePacks } from '../e2e/drivers/learnerHarness.mjs';
import { storedTexts, untilReleased } from './storageHome.mjs';
import { copiesIn, MARK_KEY, recordsIn } from './storageLearner.mjs';
import { endWatched, launchWindow } from './window.mjs';
import { GiB, writeZeroPack } from './zeroPack.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-close-'));
const packs = await copySamplePacks();
after(async () => {
  rmSync(top, { recursive: true, force: true, maxRetries: 5 });
  await packs.remove();
});

const LONG = ['a', 'b', 'c', 'd'].map((name) => `close/${name}.bin`);
writeZeroPack(
  path.join(packs.dir, 'g5.pack'),
  'g5',
  Object.fromEntries(LONG.map((name) => [name, 16 * GiB])),
);

// From home on, the page stores a count every 5 ms, asks for the four long
// entries, notes that it has, and waits for its end.
const SCENARIO = `
while (document.querySelector('[data-lesson-id]') === null) {
  await new Promise((resolve) => setTimeout(resolve, 50));
}
let count = 0;
setInterval(() => localStorage.setItem(${JSON.stringify(MARK_KEY)}, String(++count)), 5);
for (const name of ${JSON.stringify(LONG)}) fetch('zeb://localhost/' + name).catch(() => undefined);
note('asked');
await new Promise(() => undefined);`;

/** What the process `pid` has read so far (rchar of /proc/<pid>/io), in bytes. */
function bytesRead(pid) {
  return Number(/^rchar: (\d+)$/m.exec(readFileSync(`/proc/${pid}/io`, 'utf8'))[1]);
}

const sinceMs = (start) => Number(process.hrtime.bigint() - start) / 1e6;

for (const [how, end] of [
  ['its window closed', 'close'],
  ['SIGTERM', 'SIGTERM'],
]) {
  test(`ended by ${how} while first checks of long entries run, the window leaves the screen and the program ends within 5 s`, async (t) => {
    const work = path.join(top, how.replaceAll(' ', '-'));
    mkdirSync(work);
    const appData = path.join(work, 'data', appIdentifier);
    const scenario = path.join(work, 'scenario.js');
    writeFileSync(scenario, SCENARIO);
    const window = launchWindow(work, 'close', {
      ZEB_PACKS_DIR: packs.dir,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    });
    let exitMs;
    try {
      const id = await window.windowId();
      await window.waitFor(() => window.notes().includes('asked'), 'the long entries asked');
      // A gibibyte read past the ask: the checks are under way, far from done.
      const before = bytesRead(window.pid);
      await window.waitFor(
        () => bytesRead(window.pid) - before > GiB,
        'the first checks under way',
      );
      const left = await endWatched(window.pid, id, end);
      t.diagnostic(`the window left the screen ${left.ms.toFixed(0)} ms after the close`);
      assert.ok(left.withdrawn, 'the program took its window off the screen, not its end');
      assert.equal(await window.exited, 0);
      exitMs = sinceMs(left.endedAt);
      t.diagnostic(`the program ended ${exitMs.toFixed(0)} ms after the close`);
    } finally {
      await window.close();
    }
    assert.ok(exitMs < 5000, `ended ${exitMs.toFixed(0)} ms after the close`);
    await untilReleased(appData);
    const stored = storedTexts(appData, [MARK_KEY])[MARK_KEY];
    assert.ok(Number(stored) > 0, `the count stored: ${stored}`);
    const backups = path.join(appData, 'learner-backups');
    assert.equal(recordsIn(path.join(backups, copiesIn(backups).at(-1)))[MARK_KEY], stored);
  });
}
