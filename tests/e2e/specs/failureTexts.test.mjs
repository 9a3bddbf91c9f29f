// Each way a content download, the catalog, the update check or a cached pack
// can fail, produced for real by the host against the content-server stand-in
// (and a disk that fills up), shows its Vietnamese sentence with the host's
// own text small and grey under it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmod, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { buildDir, startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  pageUrl,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { focusAwayFrom } from '../drivers/focus.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';

const SAY = {
  offline: 'Không kết nối được máy chủ nội dung. Kiểm tra mạng rồi bấm "Thử lại".',
  dropped: 'Kết nối tới máy chủ nội dung bị ngắt giữa chừng. Bấm "Thử lại" để tải tiếp.',
  serverTrouble: 'Máy chủ nội dung đang gặp sự cố. Đợi một lát rồi bấm "Thử lại".',
  notOnServer: 'Máy chủ nội dung không có hoặc không cho tải tệp cần thiết. Hãy liên hệ hỗ trợ.',
  damagedDownload: 'Gói tải về bị hỏng nên đã bị xoá. Bấm "Thử lại" để tải lại từ đầu.',
  diskFull:
    'Máy đã hết chỗ trống để lưu gói nội dung. Hãy xoá bớt tệp không cần rồi bấm "Thử lại".',
  damagedPack: 'Gói nội dung trên máy bị hỏng hoặc bị thiếu. Hãy tải lại gói nội dung.',
};

/**
 * Waits until `where` shows a grey technical text matching `technical`, checks
 * the sentence just before it, and answers the technical text.
 */
async function expectFailure(where, sentence, technical) {
  const shown = where.locator('.text-gray-600', { hasText: technical });
  await shown.waitFor();
  assert.equal(await shown.locator('xpath=preceding-sibling::span[1]').textContent(), sentence);
  return shown.textContent();
}

/** `locator` lies wholly inside the window, and the page has not been scrolled. */
async function inViewUnscrolled(page, locator) {
  const box = await locator.boundingBox();
  const { width, height } = page.viewportSize();
  const scrolled = await page.evaluate(() => document.scrollingElement.scrollTop);
  return scrolled === 0 && box.y >= 0 && box.y + box.height <= height && box.x + box.width <= width;
}

describe('failures of the catalog, a download, a cached pack and the update check', () => {
  let served;
  let server;
  let host;
  let page;
  const faults = (query) => fetch(`${server.baseUrl}/__control/${query}`);
  const button = (name) => page.getByRole('button', { name, exact: true });
  const alert = () => page.getByRole('alert');

  before(async () => {
    served = await copySamplePacks();
    server = await startContentServer(served.dir, ['--status', '500']);
    host = await startHost();
    ({ page } = await host.openPage(pageUrl(server.baseUrl)));
    // The smallest window the program is made for.
    await page.setViewportSize({ width: 1024, height: 600 });
  });
  after(async () => {
    await host?.stop();
    await server?.stop();
    await served?.remove();
  });

  test('the catalog: a server error, then a missing file', async () => {
    await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
    await expectFailure(
      alert(),
      SAY.serverTrouble,
      /^HTTP status server error \(500 Internal Server Error\) for url \(.*\/catalog\.json\)$/,
    );
    await faults('faults?status=404');
    await button('Thử lại').click();
    await expectFailure(
      alert(),
      SAY.notOnServer,
      /^HTTP status client error \(404 Not Found\) for url \(.*\/catalog\.json\)$/,
    );
    await faults('reset');
    await button('Thử lại').click();
    await button('Tải tất cả').waitFor();
    assert.equal(await alert().count(), 0);
    assert.ok(await inViewUnscrolled(page, button('Tải tất cả')));
  });

  test('a pack download: cut short, damaged, oversized, then no server', async () => {
    const cases = [
      [
        'faults?drop_after=1000',
        SAY.dropped,
        /: error reading a body from connection: transfer closed/,
      ],
      ['faults?corrupt=1', SAY.damagedDownload, /: sha256 không khớp sau khi tải 'g1'/],
      ['faults?endless=1', SAY.damagedDownload, /: Máy chủ gửi gói 'g1' dài hơn \d+ byte/],
    ];
    let press = button('Tải tất cả');
    for (const [fault, sentence, technical] of cases) {
      await faults(fault);
      await press.click();
      await expectFailure(alert(), sentence, technical);
      press = button('Thử lại');
      await press.waitFor();
      // One button to go on, named as the sentence says, and still in view below the error line.
      assert.equal(await page.getByRole('button').count(), 1, fault);
      assert.ok(await inViewUnscrolled(page, press), fault);
    }
    const port = new URL(server.baseUrl).port;
    await server.stop();
    await press.click();
    await expectFailure(
      alert(),
      SAY.offline,
      /^Lỗi khi tải "g1": error sending request for url \(.*\/g1\.pack\): .*Couldn't connect/,
    );
    server = await startContentServer(served.dir, ['--port', port]);
    await button('Thử lại').click();
    await waitForHome(page);
  });

  test('the update check: a server error, with "Thử lại" that then succeeds', async () => {
    await page.getByRole('button', { name: 'Phụ huynh', exact: true }).click();
    await unlockParents(page);
    await faults('faults?status=503');
    await button('Kiểm tra cập nhật').click();
    const status = page.getByRole('status');
    await expectFailure(
      status,
      SAY.serverTrouble,
      /^HTTP status server error \(503 Service Unavailable\) for url \(.*\/catalog\.json\)$/,
    );
    await faults('reset');
    await button('Thử lại').click();
    await status.getByText('✅ Bạn đang dùng bản mới nhất rồi!').waitFor();
    await button('← Quay lại').click();
    await waitForHome(page);
  });

  test('a damaged cached pack at start: the sentence, and downloading it again mends it', async () => {
    await writeFile(path.join(host.appData, 'content_packs', 'g2.pack'), 'không phải gói');
    await page.reload();
    await page.getByRole('heading', { name: 'Không mở được gói nội dung' }).waitFor();
    await expectFailure(
      alert(),
      SAY.damagedPack,
      /^file không đúng format ZEBPACK1 \(magic không khớp\)$/,
    );
    // A try that fails again leaves the focus on "Thử lại".
    await button('Thử lại').click();
    await expectFailure(alert(), SAY.damagedPack, /ZEBPACK1/);
    assert.equal(await focusAwayFrom(button('Thử lại')), null, 'the focus on "Thử lại"');
    await button('Tải gói nội dung').click();
    // The download screen meets the damaged pack too; its one button fetches it again.
    await expectFailure(alert(), SAY.damagedPack, /ZEBPACK1/);
    await button('Thử lại').click();
    await waitForHome(page);
  });
});

/** Whether this machine lets a process mount a file system in a namespace of its own. */
function canMountPrivately() {
  try {
    execFileSync('unshare', ['-rm', 'sh', '-c', 'mount -t tmpfs tmpfs /mnt'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

describe('a disk that fills up during a download', { skip: !canMountPrivately() }, () => {
  let served;
  let server;
  let host;
  let wrapperDir;

  before(async () => {
    served = await copySamplePacks();
    server = await startContentServer(served.dir);
    // The host sees its data folder on a 128 KiB file system, smaller than any pack.
    wrapperDir = await mkdtemp(path.join(tmpdir(), 'quillamo-small-disk-'));
    const wrapper = path.join(wrapperDir, 'quillamo-on-small-disk');
    await writeFile(
      wrapper,
      [
        '#!/bin/sh',
        'mkdir -p "$XDG_DATA_HOME"',
        `exec unshare -rm sh -c 'mount -t tmpfs -o size=128k tmpfs "$XDG_DATA_HOME" && exec "$0" "$@"' ${JSON.stringify(path.join(buildDir, 'quillamo'))} "$@"`,
        '',
      ].join('\n'),
    );
    await chmod(wrapper, 0o755);
    host = await startHost({ program: wrapper });
  });
  after(async () => {
    await host?.stop();
    await server?.stop();
    await served?.remove();
    if (wrapperDir) await rm(wrapperDir, { recursive: true, force: true });
  });

  test('"No space left on device" reads as the disk being full', async () => {
    const { page } = await host.openPage(pageUrl(server.baseUrl));
    await page.getByRole('button', { name: 'Tải tất cả', exact: true }).click();
    await expectFailure(
      page.getByRole('alert'),
      SAY.diskFull,
      /^Lỗi khi tải "g1": No space left on device \(os error 28\)$/,
    );
  });
});
