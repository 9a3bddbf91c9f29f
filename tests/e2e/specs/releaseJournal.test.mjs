// The journal a killed release build leaves: a learner's start never reads
// it; an authoring start sets aside one that is not the builder's own record,
// with one studio-log line, and puts back one that is. Commands are answered
// either way.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, rm, truncate, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, beforeEach, test } from 'node:test';
import { commandRequest, startHost } from '../drivers/host.mjs';

const bumped = '{\n  "version": "0.1.8"\n}\n';
const before = '{\n  "version": "0.1.7"\n}\n';
let work;
let app;
let releases;

beforeEach(async () => {
  await rm(work ?? '', { recursive: true, force: true });
  work = await mkdtemp(path.join(tmpdir(), 'quillamo-journal-'));
  app = path.join(work, 'studio', 'app');
  releases = path.join(work, 'studio', 'releases');
  await mkdir(path.join(app, 'packaging'), { recursive: true });
  await mkdir(releases, { recursive: true });
  // A build bumped 0.1.7 to 0.1.8, then the program was killed.
  await writeFile(path.join(app, 'packaging/host-config.json'), bumped);
});
after(() => rm(work, { recursive: true, force: true }));

const journalPath = () => path.join(releases, '.build-in-progress.json');
const hostConfig = () => readFile(path.join(app, 'packaging/host-config.json'), 'utf8');
const journal = (hostConfigText) =>
  writeFile(
    journalPath(),
    JSON.stringify({ version: '0.1.8', previous_version: '0.1.7', host_config: hostConfigText }),
  );

/** Starts the host on this workspace, checks a command is answered, and stops it. */
async function start(authoring) {
  const host = await startHost({ authoring, env: { QUILLAMO_APP_DIR: app } });
  try {
    const answer = await commandRequest(host, 'cached_packs_status');
    assert.equal(answer.status, 200);
    const logFile = path.join(host.appData, 'logs', 'studio-generation.log');
    return existsSync(logFile) ? await readFile(logFile, 'utf8') : '';
  } finally {
    await host.stop();
  }
}

test("a learner's start leaves even the builder's own journal alone", async () => {
  await journal(before);
  assert.equal(await start(false), '');
  assert.equal(await hostConfig(), bumped);
  assert.equal(existsSync(journalPath()), true);
});

test('an authoring start sets aside a 1.5 GiB journal naming another version, unread', async () => {
  await journal('{"version": "6.6.6"}');
  await truncate(journalPath(), 1536 * 1024 * 1024);
  const log = await start(true);
  assert.match(
    log,
    /^\[\d\d:\d\d:\d\dZ\] \[warn\] ⚠️ Bỏ qua ghi chú đóng gói dở \.build-in-progress\.json \(lớn hơn 64 KiB\) — đã đổi tên thành \.build-in-progress\.unusable-\d+\.json, phiên bản giữ nguyên\.\n$/,
  );
  assert.equal(await hostConfig(), bumped);
  assert.deepEqual(
    (await readdir(releases)).map((name) => name.replace(/\d+/, 'T')),
    ['.build-in-progress.unusable-T.json'],
  );
});

test("an authoring start puts back the builder's own journal", async () => {
  await journal(before);
  assert.match(await start(true), /đã trả phiên bản về 0\.1\.7\.\n$/);
  assert.equal(await hostConfig(), before);
  assert.equal(existsSync(journalPath()), false);
});
