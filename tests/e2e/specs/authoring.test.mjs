// The lesson authoring panels in Chromium through `quillamo --serve`: absent
// (and never fetched) in learner mode; in authoring mode, on the sample
// packs with a temporary workspace and the AI service stand-in, quick edits,
// pictures, narration clips and library icons land in the workspace and the
// screen replays.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  buildLessonPack,
  filesBelow,
  openLesson,
  prettyJson,
  startAiStandin,
  storeServiceAccountKey,
  waitForFile,
} from '../drivers/authoringHarness.mjs';
import { hostCall, startHost } from '../drivers/host.mjs';
import { samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { pictureSize, solidPng } from '../support/pictures.mjs';

const root = path.resolve(import.meta.dirname, '../../..');
const sampleG2 = JSON.parse(
  readFileSync(path.join(root, 'content/sample/g2/lessons/g2-1.1.json'), 'utf8'),
);
const firstItem = sampleG2.cac_buoc[0].items[0];
const QUICK = '🛠️ Sửa nhanh';
const MEDIA = '🖼️ Ảnh & âm thanh';

describe('learner mode', () => {
  let host;
  let page;
  before(async () => {
    host = await startHost({ packsDir: samplePacks });
    ({ page } = await host.openPage());
    await waitForHome(page);
  });
  after(() => host?.stop());

  test('the player shows no authoring buttons and never requests the panels', async () => {
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await openLesson(page, 2, 'g2-1.1');
    await page.getByText(firstItem.audio).waitFor();
    assert.equal(await page.getByRole('button', { name: QUICK }).count(), 0);
    assert.equal(await page.getByRole('button', { name: MEDIA }).count(), 0);
    assert.equal(await page.locator('meta[name="quillamo-mode"]').count(), 0);
    assert.ok(requested.some((url) => url.includes('/lessons/g2-1.1.json')));
    assert.deepEqual(
      requested.filter((url) => url.includes('AuthoringPanels')),
      [],
    );
  });
});

describe('authoring mode', () => {
  let work;
  let studio;
  let ai;
  let host;
  let page;
  const content = () => path.join(studio, 'content');
  const imageFile = (n) => path.join(content(), `assets/images/g2-1.1/0-0-${n}.jpg`);
  const clipFile = () => path.join(content(), 'assets/audio/g2-1.1/0-0.opus');
  const dialog = (name) => page.getByRole('dialog', { name });
  const media = () => dialog('🖼️ Sửa ảnh & âm thanh câu đang test (chỉ dev)');
  const quick = () => dialog('🛠️ Sửa nhanh câu đang test (chỉ dev)');
  const alertText = () => media().getByRole('alert').textContent();
  /** Waits until the media editor's buttons are free again. */
  const idle = () => media().getByRole('button', { name: '🔊 Tạo giọng đọc AI mới' }).waitFor();
  const openMedia = () => page.getByRole('button', { name: MEDIA }).click();
  const closeMedia = async () => {
    await media().getByRole('button', { name: 'Đóng' }).click();
    await media().waitFor({ state: 'detached' });
  };

  before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'quillamo-authoring-'));
    studio = path.join(work, 'studio');
    // The sample packs, with grades 3 and 4 replaced by one-screen lessons
    // holding the two kinds of library icons.
    const packsDir = path.join(work, 'packs');
    await mkdir(packsDir);
    for (const pack of ['g1', 'g2', 'g5', 'common']) {
      await symlink(path.join(samplePacks, `${pack}.pack`), path.join(packsDir, `${pack}.pack`));
    }
    const oneScreen = (lesson_id, item) => ({
      lesson_id,
      chu_de: 1,
      ten_bai: 'Biểu tượng',
      cac_buoc: [{ loai: 'luyen_tap', items: [item] }],
    });
    await buildLessonPack(work, packsDir, 'g3', [
      oneScreen('g3-1.1', {
        type: 'mul_array',
        audio: 'Có tất cả bao nhiêu quả táo?',
        rows: 2,
        cols: 3,
        unknown: 'total',
        options: ['5', '6', '7'],
        answer: '6',
        svg_key: 'qua_tao',
      }),
    ]);
    await buildLessonPack(work, packsDir, 'g4', [
      oneScreen('g4-1.1', {
        type: 'tap_text',
        audio: 'Buổi nào có mặt trời?',
        options: ['Sáng', 'Tối'],
        answer: 'Sáng',
        svg_keys: ['ngoi_sao', 'bong_hoa'],
      }),
    ]);
    ai = await startAiStandin(work);
    host = await startHost({
      authoring: true,
      packsDir,
      env: { QUILLAMO_APP_DIR: path.join(studio, 'app'), QUILLAMO_AI_BASE_URL: ai.baseUrl },
    });
    ({ page } = await host.openPage());
    await waitForHome(page);
    await storeServiceAccountKey(page, ai.keyFile);
    await openLesson(page, 2, 'g2-1.1');
  });
  after(async () => {
    await host?.stop();
    await ai?.stop();
    await rm(work, { recursive: true, force: true });
  });

  test('the two buttons follow the progress bar', async () => {
    await page.getByRole('button', { name: QUICK }).waitFor();
    assert.deepEqual(
      await page
        .locator('header > *')
        .evaluateAll((list) =>
          list.map((e) => e.getAttribute('aria-label') ?? e.getAttribute('role') ?? e.textContent),
        ),
      ['Thoát bài', 'progressbar', QUICK, MEDIA],
    );
  });

  test('a quick edit of the narration text replays the screen and is saved in the pretty form', async () => {
    await page.getByRole('button', { name: QUICK }).click();
    const box = quick().getByRole('textbox', { name: 'JSON' });
    assert.deepEqual(JSON.parse(await box.inputValue()), firstItem);
    const edited = { ...firstItem, audio: 'Hộp nào có nhiều que tính hơn nhỉ?' };
    await box.fill(JSON.stringify(edited, null, 2));
    await quick().getByRole('button', { name: '💾 Lưu & áp dụng ngay' }).click();
    await quick().waitFor({ state: 'detached' });
    await page.getByText(edited.audio).waitFor();

    const expected = structuredClone(sampleG2);
    expected.cac_buoc[0].items[0] = edited;
    assert.equal(
      readFileSync(path.join(content(), 'lessons/g2-1.1.json'), 'utf8'),
      prettyJson(expected),
    );
  });

  test('text that is not JSON shows the message and writes nothing', async () => {
    const before = filesBelow(content());
    await page.getByRole('button', { name: QUICK }).click();
    await quick().getByRole('textbox', { name: 'JSON' }).fill('{"type": "tap_bigger",');
    await quick().getByRole('button', { name: '💾 Lưu & áp dụng ngay' }).click();
    assert.equal(
      await quick().getByRole('alert').textContent(),
      'JSON không hợp lệ — kiểm tra lại dấu ngoặc/phẩy.',
    );
    assert.deepEqual(filesBelow(content()), before);
    await quick().getByRole('button', { name: 'Huỷ' }).click();
  });

  test('an upload through the dialog stores a 1024 x 1024 JPEG; a WebP file gets the host message', async () => {
    const picture = path.join(work, 'keo.png');
    solidPng(picture, '#d85a30', 64);
    const webp = path.join(work, 'keo.webp');
    await writeFile(webp, Buffer.from('RIFF\x1a\x00\x00\x00WEBPVP8 \x0e\x00\x00\x00', 'latin1'));

    await openMedia();
    await media().getByRole('button', { name: 'Ảnh #0' }).click();
    await hostCall(page, '__test/dialog-answer', picture);
    await media().getByRole('button', { name: '📤 Upload ảnh có sẵn' }).click();
    await waitForFile(imageFile(0));
    await idle();
    assert.deepEqual(pictureSize(imageFile(0)), [1024, 1024]);
    assert.equal(readFileSync(imageFile(0)).subarray(0, 2).toString('hex'), 'ffd8');

    await hostCall(page, '__test/dialog-answer', webp);
    await media().getByRole('button', { name: '📤 Upload ảnh có sẵn' }).click();
    await media().getByRole('alert').waitFor();
    assert.match(await alertText(), /^File không phải ảnh hợp lệ: ./);
    await closeMedia();
  });

  test('"✨ Tạo ảnh AI mới" for "Ảnh #1" stores the picture the service drew', async () => {
    const drawn = path.join(work, 'drawn.png');
    solidPng(drawn, '#378add', 32);
    const bytes = readFileSync(drawn);
    await ai.script({ '*': [{ inline: bytes.toString('base64'), mimeType: 'image/png' }] });
    await openMedia();
    await media().getByRole('button', { name: 'Ảnh #1' }).click();
    await media()
      .getByPlaceholder('Mô tả cảnh cần vẽ (tiếng Việt) để sinh ảnh AI...')
      .fill('Hai hộp que tính');
    await media().getByRole('button', { name: '✨ Tạo ảnh AI mới' }).click();
    await waitForFile(imageFile(1));
    await idle();
    assert.deepEqual(readFileSync(imageFile(1)), bytes);
    await closeMedia();
  });

  test('the narration clip is generated as Ogg Opus, then deleted', async () => {
    const pcm = Buffer.alloc(4800 * 2);
    for (let i = 0; i < 4800; i++) pcm.writeInt16LE(Math.round(8000 * Math.sin(i / 8)), i * 2);
    await ai.script({
      '*': [{ inline: pcm.toString('base64'), mimeType: 'audio/L16;codec=pcm;rate=24000' }],
    });
    await openMedia();
    await media().getByRole('button', { name: '🔊 Tạo giọng đọc AI mới' }).click();
    await waitForFile(clipFile());
    await idle();
    assert.equal(readFileSync(clipFile()).subarray(0, 4).toString('latin1'), 'OggS');

    await media().getByRole('button', { name: '🗑️ Chỉ xoá (đọc máy)' }).click();
    await waitForFile(clipFile(), false);
    await closeMedia();
  });

  test('a refused token shows the host message and leaves every file as it was', async () => {
    const before = filesBelow(content());
    await ai.script({ token: [{ status: 400, json: { error: 'invalid_grant' } }] });
    await openMedia();
    await media()
      .getByPlaceholder('Mô tả cảnh cần vẽ (tiếng Việt) để sinh ảnh AI...')
      .fill('Que tính');
    await media().getByRole('button', { name: '✨ Tạo ảnh AI mới' }).click();
    await media().getByRole('alert').waitFor();
    assert.match(await alertText(), /^Không lấy được access token: /);
    assert.deepEqual(filesBelow(content()), before);
    await closeMedia();
  });

  /** The workspace copy of a lesson's first item. */
  const savedItem = (id) =>
    JSON.parse(readFileSync(path.join(content(), `lessons/${id}.json`), 'utf8')).cac_buoc[0]
      .items[0];

  /** Leaves the lesson on screen and opens the media editor on the first screen of `id`. */
  async function editMediaOf(grade, id) {
    await page.getByRole('button', { name: 'Thoát bài' }).click();
    await waitForHome(page);
    await openLesson(page, grade, id);
    await openMedia();
  }

  test('a grid icon is saved as svg_key', async () => {
    await editMediaOf(3, 'g3-1.1');
    const section = media().getByRole('region', { name: '🖼️ Icon từng ô lưới' });
    await section.getByRole('button', { name: 'Con cá' }).click();
    await section.locator('button[aria-pressed="true"][title="Con cá"]').waitFor();
    assert.equal(savedItem('g3-1.1').svg_key, 'con_ca');
    await closeMedia();
  });

  test('a reordered icon row is saved as svg_keys', async () => {
    await editMediaOf(4, 'g4-1.1');
    const row = media().getByRole('list', { name: 'Dãy icon' });
    await row.getByTitle('Chuyển sang phải').first().click();
    await row.locator('li[data-key]').first().and(row.locator('[data-key="bong_hoa"]')).waitFor();
    const saved = savedItem('g4-1.1');
    assert.deepEqual(saved.svg_keys, ['bong_hoa', 'ngoi_sao']);
    assert.equal('svg_key' in saved, false);
  });
});
