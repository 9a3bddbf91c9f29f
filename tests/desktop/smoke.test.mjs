// The real desktop window (run under Xvfb by run.sh): size and minimum size,
// the page mounts, a command round-trips, local storage survives a restart,
// and a screenshot lands in the build folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir } from '../e2e/drivers/host.mjs';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-'));
after(() => rmSync(work, { recursive: true, force: true }));

/** One run of the window with the probe; `whileOpen` runs once the probe has reported. */
async function runWindow(mark, whileOpen = () => undefined) {
  const window = launchWindow(work, mark, {
    ZEB_PACKS_DIR: null,
    QUILLAMO_DESKTOP_PROBE_MARK: mark,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '1500',
  });
  try {
    const report = await window.report();
    whileOpen();
    assert.equal(await window.exited, 0);
    return report;
  } finally {
    await window.close();
  }
}

test('the window opens, mounts the page and keeps local storage across a restart', async () => {
  const screenshot = path.join(buildDir, 'desktop-smoke.png');
  rmSync(screenshot, { force: true });
  const first = await runWindow('first-run', () =>
    execFileSync('import', ['-window', 'root', screenshot]),
  );
  assert.deepEqual(first.window, [1200, 800]);
  assert.deepEqual(first.icon, [32, 32]);
  assert.deepEqual(first.after_shrink, [900, 640]);
  assert.equal(first.page.title, 'Quillamo Lớp 1');
  assert.equal(first.page.mounted, true);
  assert.equal(typeof first.page.listenId, 'number');
  assert.equal(first.page.unknown, 'Command no_such_command not found');
  assert.equal(first.page.previous, null);
  assert.ok(existsSync(screenshot));

  const second = await runWindow('second-run');
  assert.equal(second.page.previous, 'first-run');
});
