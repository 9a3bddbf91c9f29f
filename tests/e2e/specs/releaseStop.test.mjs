// A stop signal during a release build ends `quillamo --serve --authoring` in
// order, whichever thread the signal reaches: the toolchain's whole process
// group is ended, both version files are put back, nothing is recorded, and
// the program exits 0.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  hasEnded,
  makeReleaseTree,
  requestReleaseBuild,
  waitingToolchain,
} from '../support/releaseTree.mjs';

const until = async (test) => {
  while (!test()) await new Promise((resolve) => setTimeout(resolve, 20));
};

for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  test(`${signal} during a release build`, { timeout: 60_000 }, async () => {
    const work = await mkdtemp(path.join(tmpdir(), 'quillamo-release-stop-'));
    const tree = await makeReleaseTree(path.join(work, 'studio'), waitingToolchain);
    const host = await startHost({ authoring: true, env: { QUILLAMO_APP_DIR: tree.app } });
    try {
      // The answer may not come: the program ends with the build.
      void requestReleaseBuild(host, 'stopped').catch(() => null);
      await until(() => existsSync(path.join(tree.app, 'started')));
      assert.deepEqual(tree.versions(), ['0.1.8', '0.1.8']);

      process.kill(host.pid, signal);
      assert.deepEqual(await host.exited, { code: 0, signal: null });
      assert.deepEqual(tree.versions(), ['0.1.7', '0.1.7']);
      assert.deepEqual(tree.recorded(), []);
      for (const pid of tree.toolchainPids()) {
        await until(() => hasEnded(pid));
      }
    } finally {
      await host.stop();
      await rm(work, { recursive: true, force: true });
    }
  });
}
