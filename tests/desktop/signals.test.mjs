// SIGTERM ends the desktop window like closing it: the program leaves its
// loop and exits 0, so its exit steps (stopping a release build) run.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/signals.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { launchWindow } from './certificateWindow.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-signals-'));
after(() => rmSync(work, { recursive: true, force: true }));

test('SIGTERM closes the window and the program exits 0', async () => {
  const window = launchWindow(work, 'signals', {});
  await window.windowId();
  await window.close();
  assert.equal(await window.exited, 0);
});
