// One release build at a time: while the page's build runs, a second one from
// the page and one from another program on the same tree are refused and
// change nothing. A fake toolchain waits for the test's go-ahead.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { appIdentifier, buildDir, startHost } from '../drivers/host.mjs';
import { makeReleaseTree, requestReleaseBuild } from '../support/releaseTree.mjs';

const busy = 'Đang đóng gói một bản khác — đợi bản đó xong rồi thử lại.';
let work;
let app;
let host;

before(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'quillamo-release-'));
  ({ app } = await makeReleaseTree(path.join(work, 'studio'), [
    'echo run >> runs',
    'touch started',
    'while [ ! -e go ]; do sleep 0.05; done',
    'mkdir -p build-release/installers',
    'touch build-release/installers/quillamo_0.1.8_amd64.deb',
  ]));
  host = await startHost({ authoring: true, env: { QUILLAMO_APP_DIR: app } });
});

after(async () => {
  await host?.stop();
  await rm(work, { recursive: true, force: true });
});

const build = (note) => requestReleaseBuild(host, note);

/** run_release_build from quillamo-invoke on the same tree. */
function buildFromAnotherProgram() {
  return new Promise((resolve, reject) => {
    const child = spawn(
      path.join(buildDir, 'quillamo-invoke'),
      ['run_release_build', '{"note":"other"}'],
      {
        env: { ...process.env, QUILLAMO_APP_DIR: app, XDG_DATA_HOME: path.join(work, 'other') },
        stdio: ['ignore', 'pipe', 'ignore'],
      },
    );
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.on('error', reject);
    child.on('exit', (code) => resolve({ code, out: out.trimEnd() }));
  });
}

async function until(file) {
  while (!existsSync(file)) await new Promise((resolve) => setTimeout(resolve, 20));
}

test('a second build is refused while one runs', { timeout: 60_000 }, async () => {
  const first = build('first');
  await until(path.join(app, 'started'));

  const second = await build('second');
  assert.equal(second.status, 400);
  assert.equal(second.text, busy);
  assert.deepEqual(await buildFromAnotherProgram(), { code: 1, out: busy });

  await writeFile(path.join(app, 'go'), '');
  const answer = await first;
  assert.equal(answer.status, 200, answer.text);
  const record = JSON.parse(answer.text);
  assert.equal(record.version, '0.1.8');
  assert.equal(record.note, 'first');
  assert.equal(record.status, 'success');

  // The refusals ran nothing, recorded nothing and logged nothing.
  assert.equal(await readFile(path.join(app, 'runs'), 'utf8'), 'run\n');
  const history = JSON.parse(
    await readFile(path.join(work, 'studio/releases/history.json'), 'utf8'),
  );
  assert.deepEqual(
    history.map((r) => r.note),
    ['first'],
  );
  const log = await readFile(path.join(host.appData, 'logs/studio-generation.log'), 'utf8');
  assert.equal(log.match(/Bắt đầu đóng gói/g).length, 1);
  const otherLog = path.join(work, 'other', appIdentifier, 'logs/studio-generation.log');
  assert.equal(existsSync(otherLog), false);
});
