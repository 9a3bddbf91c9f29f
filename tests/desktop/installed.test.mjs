// The installed layout of the Debian package (dpkg-deb -x into a temporary
// root): its program, started without ZEB_PACKS_DIR, loads the sample packs
// the package ships beside it, in the window and through the browser
// transport, whose page opens on home with the first lesson ready.
// Needs the package of scripts/build-release.sh (QUILLAMO_DEB names another).
//
//   xvfb-run -a node --test tests/desktop/installed.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { after, test } from 'node:test';
import { startHost } from '../e2e/drivers/host.mjs';
import { waitForHome } from '../e2e/drivers/learnerHarness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const { version } = JSON.parse(readFileSync(path.join(root, 'packaging/host-config.json'), 'utf8'));
const arch = execFileSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).trim();
const deb =
  process.env.QUILLAMO_DEB ??
  path.join(root, 'build-release/installers', `quillamo_${version}_${arch}.deb`);
const installed = mkdtempSync(path.join(tmpdir(), 'quillamo-installed-'));
after(() => rmSync(installed, { recursive: true, force: true }));
execFileSync('dpkg-deb', ['-x', deb, installed]);
const program = path.join(installed, 'usr/bin/quillamo');
const packNames = ['g1', 'g2', 'g3', 'g4', 'g5', 'common'];

test('the installed window loads the packs shipped beside it', async () => {
  const env = {
    ...process.env,
    XDG_DATA_HOME: path.join(installed, 'data'),
    QUILLAMO_LOG: '1',
    GSETTINGS_BACKEND: 'memory',
  };
  delete env.ZEB_PACKS_DIR;
  const child = spawn(program, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const loaded = [];
  const lines = createInterface({ input: child.stderr });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  for await (const line of lines) {
    const match = /\[content_pack\] đã nạp (\w+)\.pack/.exec(line);
    if (match) loaded.push(match[1]);
    if (loaded.length === packNames.length) break;
  }
  // The window stays open on its packs until it is closed.
  assert.equal(child.exitCode, null);
  child.kill('SIGTERM');
  await exited;
  assert.deepEqual(loaded, packNames);
});

test('the installed program opens on home with the shipped lessons', async () => {
  const host = await startHost({ program, packsDir: null });
  try {
    const { page } = await host.openPage();
    await waitForHome(page);
  } finally {
    await host.stop();
  }
});
