// One program per data folder: `quillamo --serve` on a data folder another
// program runs on is refused with its message and exit status 75, having
// written nothing there; the running program goes on serving, and a program
// on another data folder starts as usual. The store notice kept in the data
// home: one whose copy time no clock should show is told without the time,
// and a file in its place that is no notice is kept aside at the start.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { appIdentifier, buildDir, commandRequest, startHost } from '../drivers/host.mjs';
import { samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';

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

test('a notice with a copy time beyond any clock is told without it; a file that is no notice is kept aside', async () => {
  const work = await mkdtemp(path.join(tmpdir(), 'quillamo-e2e-notice-'));
  const appData = path.join(work, 'data', appIdentifier);
  const noticeFile = path.join(appData, 'learner-storage-notice.json');
  mkdirSync(appData, { recursive: true, mode: 0o700 });
  // Beyond int64, as no copy of ours is named.
  const oddNotice =
    '{"id":"n-odd","cause":"missing","restored_from_ms":18446744073709551615,"kept_aside_in":null}';
  writeFileSync(noticeFile, oddNotice);
  try {
    const host = await startHost({ work, packsDir: samplePacks });
    try {
      const { page } = await host.openPage();
      await waitForHome(page);
      const notice = page.getByRole('dialog', { name: 'Thông báo về dữ liệu học tập của bé' });
      await notice.waitFor();
      assert.equal(
        await notice.locator('p').first().textContent(),
        'Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động gần nhất, vì không tìm thấy tệp dữ liệu. Những gì bé học sau lần sao lưu đó có thể không còn nữa.',
      );
      assert.equal(readFileSync(noticeFile, 'utf8'), oddNotice);
    } finally {
      await host.stop();
    }

    writeFileSync(noticeFile, '[]');
    const restarted = await startHost({ work, packsDir: null });
    try {
      const aside = readdirSync(appData).filter((name) =>
        name.startsWith('learner-storage-notice.json.damaged-'),
      );
      assert.equal(aside.length, 1);
      assert.equal(readFileSync(path.join(appData, aside[0]), 'utf8'), '[]');
      const status = await commandRequest(restarted, 'learner_storage_status');
      assert.equal(JSON.parse(status.text).notice, null);
    } finally {
      await restarted.stop();
    }
  } finally {
    await rm(work, { recursive: true, force: true });
  }
});
