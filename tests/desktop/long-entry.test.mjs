// A pack entry too long to be read whole (over 2 MiB) reaches the real window
// (under Xvfb) through the content scheme as a stream, byte for byte, and its
// HEAD probe gives the entry's length.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/long-entry.test.mjs
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildPack } from '../e2e/drivers/learnerHarness.mjs';
import { launchWindow } from './certificateWindow.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-long-entry-'));
// WebKit's helper processes may still be writing their data folder as they end.
after(() => rmSync(work, { recursive: true, force: true, maxRetries: 5 }));

const SCENARIO = `
const url = 'zeb://localhost/assets/long.bin';
const head = await fetch(url, { method: 'HEAD' });
const body = new Uint8Array(await (await fetch(url)).arrayBuffer());
const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
return JSON.stringify({
  status: head.status,
  length: head.headers.get('content-length'),
  size: body.length,
  digest: [...digest].map((b) => b.toString(16).padStart(2, '0')).join(''),
});`;

test('a 24 MiB entry arrives whole through the content scheme', async () => {
  const entry = randomBytes(24 * 1024 * 1024);
  const source = path.join(work, 'source');
  mkdirSync(path.join(source, 'assets'), { recursive: true });
  writeFileSync(path.join(source, 'assets/long.bin'), entry);
  const packs = path.join(work, 'packs');
  mkdirSync(packs);
  buildPack(source, path.join(packs, 'g5.pack'), 'g5');
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, SCENARIO);
  const window = launchWindow(work, 'long-entry', {
    ZEB_PACKS_DIR: packs,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const { scenario: result } = await window.report().finally(() => window.close());
  assert.deepEqual(result, {
    status: 200,
    length: String(entry.length),
    size: entry.length,
    digest: createHash('sha256').update(entry).digest('hex'),
  });
});
