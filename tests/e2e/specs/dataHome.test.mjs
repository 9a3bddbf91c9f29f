// One program per data folder: `quillamo --serve` on a data folder another
// program runs on is refused with its message and exit status 75, having
// written nothing there; the running program goes on serving, and a program
// on another data folder starts as usual.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { buildDir, commandRequest, startHost } from '../drivers/host.mjs';

const refusal = 'Ứng dụng đang mở trong một cửa sổ khác.\n';

const listing = (folder) => readdirSync(folder, { recursive: true }).sort();

const packsStatus = (host) => commandRequest(host, 'cached_packs_status');

test('--serve on a data folder in use is refused; another data folder is not', async () => {
  const first = await startHost();
  try {
    const before = listing(first.appData);
    const second = spawnSync(path.join(buildDir, 'quillamo'), ['--serve'], {
      env: { ...process.env, XDG_DATA_HOME: path.dirname(first.appData) },
      encoding: 'utf8',
      timeout: 30000,
    });
    assert.equal(second.status, 75);
    assert.equal(second.stderr, refusal);
    assert.equal(second.stdout, '');
    assert.deepEqual(listing(first.appData), before);
    assert.equal((await packsStatus(first)).status, 200);

    const other = await startHost();
    try {
      assert.equal((await packsStatus(other)).status, 200);
    } finally {
      await other.stop();
    }
  } finally {
    await first.stop();
  }
});
