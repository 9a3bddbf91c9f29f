// What the page may reach and how the download screen copes with a bad
// content server: file commands take only paths that a dialog of this run
// answered, and a picture chosen with an upper-case extension is served with
// its type; a drawing of a pack's icon library shows without the parts that
// reach outside it; the download screen offers "Thử lại" when its opening
// fails; a pack whose body runs past its catalog size stops with a message
// and leaves no partial file. The transport refuses bodies where none belong
// and keeps profile pictures behind the token; long pack entries stream in
// bounded memory while the page is served.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { buildLessonPack, openLesson } from '../drivers/authoringHarness.mjs';
import { commandRequest, hostCall, rawRequest, startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  pageUrl,
  samplePacksWith,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { solidPng } from '../support/pictures.mjs';

const root = path.resolve(import.meta.dirname, '../../..');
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

  test('a picture chosen as IMG_0001.JPG keeps its name and is served as a JPEG', async () => {
    const picture = path.join(outside, 'IMG_0001.JPG');
    await writeFile(picture, Buffer.concat([Buffer.from([0xff, 0xd8, 0xff]), pictureBytes]));
    await answerNextDialog(picture);
    await hostCall(page, 'plugin:dialog|open', { options: {} });
    const saved = await hostCall(page, 'upload_avatar', { profileId: 'p2', srcPath: picture });
    assert.deepEqual(saved, { ok: true, value: { path: path.join(avatars(), 'p2.JPG') } });
    const types = await page.evaluate(
      (files) =>
        Promise.all(
          files.map(async (file) => {
            const token = document.querySelector('meta[name="quillamo-asset-token"]').content;
            const url = `http://asset.localhost/${token}/${encodeURIComponent(file)}`;
            const response = await fetch(url);
            return [response.status, response.headers.get('content-type')];
          }),
        ),
      [saved.value.path, path.join(avatars(), 'p1.png')],
    );
    assert.deepEqual(types, [
      [200, 'image/jpeg'],
      [200, 'image/png'],
    ]);
  });
});

describe("an icon of the pack's library that reaches outside the drawing", () => {
  let packs;
  let host;
  let page;
  const requested = [];
  // Each part would load from the content scheme, which the page's policy allows.
  const hostile =
    '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 64 64">' +
    '<style>@import url(http://zeb.localhost/beacon-import.css);</style>' +
    '<image href="http://zeb.localhost/beacon-href.png" width="8" height="8"/>' +
    '<image xlink:href="http://zeb.localhost/beacon-xlink.png" width="8" height="8"/>' +
    '<rect width="8" height="8" style="fill: url(http://zeb.localhost/beacon-style.svg#g)"/>' +
    '<foreignObject width="8" height="8"><img src="http://zeb.localhost/beacon-foreign.png"/></foreignObject>' +
    '<circle cx="32" cy="32" r="20" fill="#e5484d"/></svg>';

  before(async () => {
    const library = JSON.parse(
      await readFile(path.join(root, 'content/sample/common/svg-library.json'), 'utf8'),
    );
    library.find((entry) => entry.key === 'qua_tao').svg = hostile;
    packs = await samplePacksWith('common', { 'svg-library.json': JSON.stringify(library) });
    await buildLessonPack(packs.dir, packs.dir, 'g4', [
      {
        lesson_id: 'g4-1.1',
        chu_de: 1,
        ten_bai: 'Biểu tượng',
        cac_buoc: [
          {
            loai: 'luyen_tap',
            items: [
              {
                type: 'tap_text',
                audio: 'Hình nào là quả táo?',
                options: ['Táo', 'Sao'],
                answer: 'Táo',
                svg_keys: ['qua_tao', 'ngoi_sao'],
              },
            ],
          },
        ],
      },
    ]);
    host = await startHost({ packsDir: packs.dir });
    ({ page } = await host.openPage());
    page.on('request', (request) => requested.push(request.url()));
    await waitForHome(page);
  });
  after(async () => {
    await host?.stop();
    await packs?.remove();
  });

  test('shows the drawing without them and loads nothing for it; the next icon is drawn', async () => {
    await openLesson(page, 4, 'g4-1.1');
    const icon = page.getByTestId('svg-icon-qua_tao');
    await icon.locator('circle').waitFor();
    assert.doesNotMatch(await icon.innerHTML(), /style|foreignobject|beacon|href/i);
    await page.getByTestId('svg-icon-ngoi_sao').locator('path').waitFor();
    assert.deepEqual(
      requested.filter((url) => url.includes('beacon')),
      [],
    );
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

describe('a lesson that would be written far larger than it was sent', () => {
  let work;
  let host;

  before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'quillamo-save-'));
    await mkdir(path.join(work, 'studio'));
    host = await startHost({
      authoring: true,
      env: { QUILLAMO_APP_DIR: path.join(work, 'studio', 'app') },
    });
  });
  after(async () => {
    await host?.stop();
    await rm(work, { recursive: true, force: true });
  });

  const saveLesson = (body) => commandRequest(host, 'save_lesson', body);
  const lessons = () => path.join(work, 'studio', 'content', 'lessons');

  test('200 KB nested 500 deep is refused and nothing is written; a lesson is then saved', async () => {
    const zeros = Array(100000).fill('0').join(',');
    const deep = '['.repeat(500) + zeros + ']'.repeat(500);
    const refused = await saveLesson(`{"lessonId":"g2-1.1","lesson":${deep}}`);
    assert.deepEqual(
      { status: refused.status, text: refused.text },
      {
        status: 400,
        text: 'Bài học quá lớn: khi lưu, file sẽ dài hơn 8 MiB (8.388.608 byte) nên không được ghi.',
      },
    );
    assert.equal(existsSync(lessons()), false);
    const saved = await saveLesson('{"lessonId":"g2-1.1","lesson":{"b":[1],"a":2}}');
    assert.equal(saved.status, 200);
    assert.equal(
      await readFile(path.join(lessons(), 'g2-1.1.json'), 'utf8'),
      '{\n  "a": 2,\n  "b": [\n    1\n  ]\n}',
    );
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
    assert.deepEqual(await page.getByRole('button').allTextContents(), ['Thử lại']);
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
      await alert.locator('.text-gray-600').textContent(),
      `Lỗi khi tải "${first.grade}": Máy chủ gửi gói '${first.grade}' dài hơn ${first.size} ` +
        'byte ghi trong danh mục — đã dừng tải và xoá phần đã tải',
    );
    assert.deepEqual(await readdir(path.join(host.appData, 'content_packs')), []);
  });
});

describe('the transport under slow bodies and long pack entries', () => {
  const longEntry = randomBytes(64 * 1024 * 1024);
  let packs;
  let host;
  let page;
  let work;

  before(async () => {
    packs = await samplePacksWith('g5', { 'assets/long.bin': longEntry });
    work = await mkdtemp(path.join(tmpdir(), 'quillamo-hardening-'));
    host = await startHost({ packsDir: packs.dir });
    ({ page } = await host.openPage());
    await waitForHome(page);
  });
  after(async () => {
    await host?.stop();
    await packs?.remove();
    await rm(work, { recursive: true, force: true });
  });

  test("the learner's picture shows through the asset token alone, which opens nothing else", async () => {
    const picture = path.join(work, 'be.png');
    solidPng(picture, '#1f6fd0');
    await page.getByRole('button', { name: 'Phụ huynh', exact: true }).click();
    await unlockParents(page);
    await hostCall(page, '__test/dialog-answer', picture);
    await page.getByRole('button', { name: 'Đổi ảnh', exact: true }).click();
    const shown = page.locator('li[data-testid^="profile-"] img[src*="?v="]');
    await shown.waitFor();
    await page.waitForFunction((img) => img.complete, await shown.elementHandle());
    assert.equal(await shown.evaluate((img) => img.naturalWidth), 64);

    const assetToken = await page.evaluate(
      () => document.querySelector('meta[name="quillamo-asset-token"]').content,
    );
    assert.match(assetToken, /^[0-9a-f]{48}$/);
    assert.notEqual(assetToken, host.token);
    const saved = path.join(host.appData, 'user-content', 'avatar');
    const [file] = await readdir(saved);
    const encoded = encodeURIComponent(path.join(saved, file));
    const asset = (target, headers = {}) =>
      rawRequest(host.port, { host: 'asset.localhost', path: target, headers });
    const fetched = await asset(`/${assetToken}/${encoded}`);
    assert.equal(fetched.status, 200);
    assert.equal(fetched.headers['cache-control'], 'no-store');
    for (const target of [
      `/${encoded}`,
      `/${'0'.repeat(48)}/${encoded}`,
      `/${host.token}/${encoded}`,
    ]) {
      assert.equal((await asset(target)).status, 403, target);
    }
    assert.equal(
      (await asset(`/${encoded}`, { Cookie: `quillamo_token=${host.token}` })).status,
      403,
    );

    // With the asset token: no command, no event stream, no page.
    const withAssetToken = { ...host, token: assetToken };
    assert.equal((await commandRequest(withAssetToken, 'cached_packs_status')).status, 403);
    const refused = await Promise.all([
      rawRequest(host.port, {
        host: 'ipc.localhost',
        path: `/__events?token=${assetToken}`,
        headers: { Origin: 'http://app.localhost' },
      }),
      rawRequest(host.port, { host: 'app.localhost', path: `/?token=${assetToken}` }),
      rawRequest(host.port, {
        host: 'app.localhost',
        headers: { Cookie: `quillamo_token=${assetToken}` },
      }),
    ]);
    assert.deepEqual(
      refused.map((answer) => answer.status),
      [403, 403, 403],
    );
  });

  test('3000 heads that trickle a body are refused at once, and the page is served amid them', async (t) => {
    const sockets = [];
    t.after(() => sockets.forEach((socket) => socket.destroy()));
    const hosts = ['asset.localhost', 'zeb.localhost', 'app.localhost'];
    const ended = [];
    for (let i = 0; i < 3000; i++) {
      const socket = net.connect(host.port, '127.0.0.1');
      let received = '';
      socket.on('data', (chunk) => (received += chunk));
      socket.on('error', () => {});
      ended.push(new Promise((resolve) => socket.on('close', () => resolve(received))));
      socket.write(
        `GET /${host.token}/x HTTP/1.1\r\nHost: ${hosts[i % 3]}\r\n` +
          `Cookie: quillamo_token=${host.token}\r\nContent-Length: 1000000\r\n\r\nx`,
      );
      sockets.push(socket);
    }
    for (let i = 0; i < 8; i++) {
      assert.equal((await hostCall(page, 'cached_packs_status')).ok, true);
    }
    const shop = await page.evaluate(() =>
      fetch('http://zeb.localhost/shop.json').then((response) => response.status),
    );
    assert.equal(shop, 200);
    // Each is refused from its head, or let go before its head was read.
    const answers = await Promise.all(ended);
    const refused = answers.filter((text) => text.startsWith('HTTP/1.1 413 ')).length;
    console.log(`3000 trickling bodies: ${refused} refused from the head, the rest let go`);
    assert.deepEqual(
      answers.filter((text) => text !== '' && !text.startsWith('HTTP/1.1 413 ')),
      [],
    );
  });

  test('three readers stream a 64 MiB entry in bounded memory while the page gets a small one', async () => {
    const peakKib = async () =>
      Number(/VmHWM:\s+(\d+)/.exec(await readFile(`/proc/${host.pid}/status`, 'utf8'))[1]);
    const before = await peakKib();
    const readers = await Promise.all(
      Array.from(
        { length: 3 },
        () =>
          new Promise((resolve, reject) => {
            const request = http.get(
              {
                host: '127.0.0.1',
                port: host.port,
                path: '/assets/long.bin',
                headers: { Host: 'zeb.localhost' },
                agent: false,
              },
              (response) => {
                response.pause();
                resolve(response);
              },
            );
            request.on('error', reject);
          }),
      ),
    );
    for (const response of readers) {
      assert.equal(response.statusCode, 200);
      assert.equal(Number(response.headers['content-length']), longEntry.length);
    }
    // None of the three has been read past what came with its head.
    const small = await page.evaluate(() =>
      fetch('http://zeb.localhost/shop.json').then((response) => response.json()),
    );
    assert.ok(Array.isArray(small) && small.length > 0);

    const digests = await Promise.all(
      readers.map(
        (response) =>
          new Promise((resolve, reject) => {
            const hash = createHash('sha256');
            response.on('data', (chunk) => hash.update(chunk));
            response.on('end', () => resolve(hash.digest('hex')));
            response.on('error', reject);
            response.resume();
          }),
      ),
    );
    const expected = createHash('sha256').update(longEntry).digest('hex');
    assert.deepEqual(digests, [expected, expected, expected]);
    const grewMib = ((await peakKib()) - before) / 1024;
    console.log(
      `three 64 MiB entries at once: the host's peak memory grew ${grewMib.toFixed(1)} MiB`,
    );
    assert.ok(grewMib < 32, `${grewMib} MiB`);
  });
});
