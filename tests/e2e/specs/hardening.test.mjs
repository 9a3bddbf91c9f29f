// What the page may reach and how the download screen copes with a bad
// content server: file commands take only paths that a dialog of this run
// answered, and a picture chosen with an upper-case extension is served with
// its type; a drawing of a pack's icon library shows without the parts that
// reach outside it; the download screen offers "Thử lại" when its opening
// fails; a pack whose body runs past its catalog size stops with a message
// and leaves no partial file.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { buildLessonPack, openLesson } from '../drivers/authoringHarness.mjs';
import { hostCall, rawRequest, startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  pageUrl,
  samplePacksWith,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';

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
            const response = await fetch(`http://asset.localhost/${encodeURIComponent(file)}`);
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

  const saveLesson = (body) =>
    rawRequest(host.port, {
      host: 'ipc.localhost',
      path: `/save_lesson?token=${host.token}`,
      method: 'POST',
      headers: { Origin: 'http://app.localhost' },
      body,
    });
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
