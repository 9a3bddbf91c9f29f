// What the page may reach and how the download screen copes with a bad
// content server: file commands take only paths that a dialog of this run
// answered; the download screen offers "Thử lại" when its opening fails; a
// pack whose body runs past its catalog size stops with a message and leaves
// no partial file.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { hostCall, startHost } from '../drivers/host.mjs';
import { copySamplePacks, pageUrl, startContentServer } from '../drivers/learnerHarness.mjs';

const refusal = (p) => `Đường dẫn chưa được chọn qua hộp thoại: ${p}`;
// A chosen profile picture must start as a picture does.
const pictureBytes = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  Buffer.from('picture bytes'),
]);

describe('file commands from the page take only paths a dialog answered', () => {
  let host;
  let page;
  let outside;

  before(async () => {
    host = await startHost();
    ({ page } = await host.openPage());
    outside = await mkdtemp(path.join(tmpdir(), 'quillamo-chosen-'));
    await writeFile(path.join(outside, 'me.png'), pictureBytes);
    await mkdir(host.appData, { recursive: true });
    await writeFile(path.join(host.appData, 'service-account.json'), '{"private_key":"secret"}');
  });
  after(async () => {
    await host?.stop();
    await rm(outside, { recursive: true, force: true });
  });

  const avatars = () => path.join(host.appData, 'user-content', 'avatar');
  const answerNextDialog = (answer) => hostCall(page, '__test/dialog-answer', answer);

  test('a path no dialog gave is refused and nothing is touched', async () => {
    const key = path.join(host.appData, 'service-account.json');
    assert.deepEqual(await hostCall(page, 'upload_avatar', { profileId: 'p1', srcPath: key }), {
      ok: false,
      message: refusal(key),
    });
    const target = path.join(outside, 'written.png');
    assert.deepEqual(
      await hostCall(page, 'write_binary_file', { path: target, base64Data: 'Zm9v' }),
      { ok: false, message: refusal(target) },
    );
    assert.equal(existsSync(avatars()), false);
    assert.equal(existsSync(target), false);
  });

  test('the picture the open dialog answered is copied; the save dialog answer is written', async () => {
    const picture = path.join(outside, 'me.png');
    await answerNextDialog(picture);
    assert.deepEqual(await hostCall(page, 'plugin:dialog|open', { options: {} }), {
      ok: true,
      value: picture,
    });
    const saved = await hostCall(page, 'upload_avatar', { profileId: 'p1', srcPath: picture });
    assert.deepEqual(saved, { ok: true, value: { path: path.join(avatars(), 'p1.png') } });
    assert.deepEqual(await readFile(saved.value.path), pictureBytes);

    const certificate = path.join(outside, 'giay-khen.png');
    await answerNextDialog(certificate);
    await hostCall(page, 'plugin:dialog|save', { options: {} });
    // An open-dialog answer opens no write, a save-dialog answer no read.
    assert.deepEqual(
      await hostCall(page, 'write_binary_file', { path: picture, base64Data: 'Zm9v' }),
      { ok: false, message: refusal(picture) },
    );
    assert.deepEqual(
      await hostCall(page, 'upload_avatar', { profileId: 'p1', srcPath: certificate }),
      { ok: false, message: refusal(certificate) },
    );
    assert.deepEqual(
      await hostCall(page, 'write_binary_file', { path: certificate, base64Data: 'Zm9v' }),
      { ok: true, value: null },
    );
    assert.equal(await readFile(certificate, 'utf8'), 'foo');
    assert.deepEqual(await readFile(picture), pictureBytes);
  });
});

describe('page messages nested too deep', () => {
  let host;
  let page;

  before(async () => {
    host = await startHost();
    ({ page } = await host.openPage());
  });
  after(async () => {
    await host?.stop();
  });

  test('a million levels are refused for every kind of call; the next command is answered', async () => {
    const answers = await page.evaluate(
      async (commands) => {
        const token = document.querySelector('meta[name="quillamo-token"]').content;
        const deep = '['.repeat(1000000) + ']'.repeat(1000000);
        const answers = [];
        for (const command of commands) {
          const response = await fetch(
            `http://ipc.localhost/${encodeURIComponent(command)}?token=${token}`,
            { method: 'POST', body: deep },
          );
          answers.push({ status: response.status, text: await response.text() });
        }
        return answers;
      },
      ['upload_avatar', 'save_lesson', 'plugin:event|listen', '__test/emit'],
    );
    const refused = {
      status: 400,
      text: 'Dữ liệu gửi kèm lệnh lồng nhau sâu quá 512 cấp nên không được đọc',
    };
    assert.deepEqual(answers, Array(4).fill(refused));
    const next = await hostCall(page, 'plugin:event|listen', { event: 'after' });
    assert.equal(next.ok, true);
    assert.equal(typeof next.value, 'number');
  });
});

describe('the pack download screen against a missing, then endless content server', () => {
  let served;
  let server;
  let host;
  let page;

  before(async () => {
    served = await copySamplePacks();
    // A server that has just gone away: its address refuses connections.
    server = await startContentServer(served.dir);
    await server.stop();
    host = await startHost();
    ({ page } = await host.openPage(pageUrl(server.baseUrl)));
  });
  after(async () => {
    await host?.stop();
    await server?.stop();
    await served?.remove();
  });

  test('no server: the message and "Thử lại", which opens the screen once the server is back', async () => {
    await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
    assert.match(await page.getByRole('alert').textContent(), /error sending request/);
    assert.equal(
      await page.getByRole('button', { name: 'Tải tất cả', exact: true }).isDisabled(),
      true,
    );
    server = await startContentServer(served.dir, ['--port', new URL(server.baseUrl).port]);
    await page.getByRole('button', { name: 'Thử lại' }).click();
    await page.locator('li[data-testid^="pack-"]').first().waitFor();
    assert.equal(await page.getByRole('alert').count(), 0);
    assert.equal(await page.getByRole('button', { name: 'Thử lại' }).count(), 0);
  });

  test('a body that never ends stops at the catalog size and leaves no partial file', async () => {
    const catalog = JSON.parse(await readFile(path.join(served.dir, 'catalog.json'), 'utf8'));
    const first = catalog.packs[0];
    await fetch(`${server.baseUrl}/__control/faults?endless=1`);
    await page.getByRole('button', { name: 'Tải tất cả', exact: true }).click();
    const alert = page.getByRole('alert');
    await alert.waitFor();
    assert.equal(
      await alert.locator('.text-gray-500').textContent(),
      `Lỗi khi tải "${first.grade}": Máy chủ gửi gói '${first.grade}' dài hơn ${first.size} ` +
        'byte ghi trong danh mục — đã dừng tải và xoá phần đã tải',
    );
    assert.deepEqual(await readdir(path.join(host.appData, 'content_packs')), []);
  });
});
