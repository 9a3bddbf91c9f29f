// A stop signal ends the desktop window like closing it, also during a
// release build: the program leaves its loop, ends the toolchain's whole
// process group, puts both version files back, records nothing and exits 0.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/signals.test.mjs
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { hasEnded, makeReleaseTree, waitingToolchain } from '../e2e/support/releaseTree.mjs';
import { launchWindow, until } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-signals-'));
after(() => rmSync(work, { recursive: true, force: true }));

test('SIGTERM during a release build ends it in order and the window exits 0', async () => {
  const tree = await makeReleaseTree(path.join(work, 'studio'), waitingToolchain);
  const scenario = path.join(work, 'build.js');
  // The build's answer never comes: the program ends first.
  writeFileSync(scenario, `post('run_release_build', { note: 'stopped' }); return 'asked';`);
  const window = launchWindow(
    work,
    'signals',
    {
      QUILLAMO_APP_DIR: tree.app,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    },
    ['--authoring'],
  );
  try {
    await window.waitFor(() => existsSync(path.join(tree.app, 'started')), 'the toolchain');
    assert.deepEqual(tree.versions(), ['0.1.8', '0.1.8']);
    // close() sends SIGTERM.
    assert.equal(await window.close(), 0);
  } finally {
    await window.close();
  }
  assert.deepEqual(tree.versions(), ['0.1.7', '0.1.7']);
  assert.deepEqual(tree.recorded(), []);
  for (const pid of tree.toolchainPids()) await until(() => hasEnded(pid), `process ${pid} ended`);
});
