// The learner front end from a fresh start: the pack download screen against
// the content-server stand-in (one pack served corrupted, then repaired), the
// home screen's lesson map, the default grade kept across a reload under the
// active profile's keys, and a second profile bringing the profile picker.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { copyFile, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  curriculum,
  pageUrl,
  readProfileRecords,
  samplePacks,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const catalog = JSON.parse(await readFile(path.join(samplePacks, 'catalog.json'), 'utf8')).packs;
const grades = catalog.map((entry) => entry.grade);
const brokenGrade = grades[2];
// The cards name the packs as a family says them.
const PACK_NAMES = {
  g1: 'Lớp 1',
  g2: 'Lớp 2',
  g3: 'Lớp 3',
  g4: 'Lớp 4',
  g5: 'Lớp 5',
  common: 'Nội dung chung',
};
const packName = (grade) => PACK_NAMES[grade];

describe('learner front end from a fresh start', () => {
  let served;
  let server;
  let host;
  let page;
  let packsDir; // the download cache
  let brokenSha;

  const statusOf = (grade) => page.getByTestId(`pack-${grade}`).locator('span').nth(1);
  const statuses = () => Promise.all(grades.map((g) => statusOf(g).textContent()));
  const downloadAll = () => page.getByRole('button', { name: 'Tải tất cả', exact: true });
  const retry = () => page.getByRole('button', { name: 'Thử lại', exact: true });

  before(async () => {
    served = await copySamplePacks();
    // One byte flipped in the middle of one pack: its digest no longer matches the catalog.
    const file = path.join(served.dir, `${brokenGrade}.pack`);
    const bytes = await readFile(file);
    bytes[bytes.length >> 1] ^= 0x5a;
    await writeFile(file, bytes);
    brokenSha = sha256(bytes);
    // Slow chunks, so a large pack reports progress before its end.
    server = await startContentServer(served.dir, ['--slow-ms', '150']);
    host = await startHost();
    packsDir = path.join(host.appData, 'content_packs');
    ({ page } = await host.openPage(pageUrl(server.baseUrl)));
  });
  after(async () => {
    await host?.stop();
    await server?.stop();
    await served?.remove();
  });

  test('nothing cached: the pack download screen lists the catalog, every pack "Chưa tải"', async () => {
    await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
    const cards = page.locator('li[data-testid^="pack-"]');
    assert.deepEqual(await cards.locator('span.font-bold').allTextContents(), grades.map(packName));
    assert.deepEqual(
      await statuses(),
      grades.map(() => 'Chưa tải'),
    );
    assert.equal(await downloadAll().isEnabled(), true);
  });

  test('"Tải tất cả" downloads with progress and stops at the corrupted pack with its message', async () => {
    // Every distinct percentage each bar shows, as the page draws it.
    await page.evaluate(() => {
      window.seenPercents = {};
      const note = () => {
        for (const bar of document.querySelectorAll('li [role="progressbar"]')) {
          const list = (window.seenPercents[bar.getAttribute('aria-label')] ??= []);
          const value = Number(bar.getAttribute('aria-valuenow'));
          if (list.at(-1) !== value) list.push(value);
        }
      };
      note();
      new MutationObserver(note).observe(document.body, {
        attributes: true,
        subtree: true,
        attributeFilter: ['aria-valuenow'],
      });
    });
    await downloadAll().click();
    await page.getByRole('button', { name: 'Đang tải tất cả...' }).waitFor();
    const alert = page.getByRole('alert');
    await alert.waitFor();
    const expected = catalog[2].sha256;
    // The host's own text, under the Vietnamese sentence.
    assert.equal(
      await alert.locator('.text-gray-600').textContent(),
      `Lỗi khi tải "${brokenGrade}": sha256 không khớp sau khi tải '${brokenGrade}': ` +
        `kỳ vọng ${expected.slice(0, 8)}..., thực tế ${brokenSha.slice(0, 8)}... — ` +
        'file tải hỏng, gọi lại download_pack để thử lại từ đầu',
    );
    // One button offers the retry; the damaged pack's bar is coral, not mint, and says it failed.
    await retry().waitFor();
    assert.equal(await downloadAll().count(), 0);
    const brokenBar = page.getByRole('progressbar', { name: packName(brokenGrade) });
    assert.equal(await brokenBar.getAttribute('aria-valuetext'), 'Lỗi');
    assert.equal(
      await brokenBar.locator('div').evaluate((fill) => getComputedStyle(fill).backgroundColor),
      'rgb(216, 90, 48)',
    );
    assert.deepEqual(await statuses(), [
      '✅ Đã sẵn sàng',
      '✅ Đã sẵn sàng',
      '❌ Lỗi',
      'Chưa tải',
      'Chưa tải',
      'Chưa tải',
    ]);
    const seen = await page.evaluate(() => window.seenPercents);
    for (const grade of grades.slice(0, 2)) {
      const shown = seen[packName(grade)];
      assert.deepEqual(
        shown,
        [...shown].sort((a, b) => a - b),
        grade,
      );
      assert.deepEqual([shown[0], shown.at(-1)], [0, 100], grade);
    }
    assert.deepEqual(seen[packName(grades[3])], [0]);
    // Start-up reads the catalog to choose its screen, and the download screen reads it again.
    assert.deepEqual(await server.requestedPaths(), [
      '/catalog.json',
      '/catalog.json',
      ...grades.slice(0, 3).map((g) => `/${g}.pack`),
    ]);
    assert.deepEqual((await readdir(packsDir)).sort(), [`${grades[0]}.pack`, `${grades[1]}.pack`]);
  });

  test('once the pack is repaired, the next press resumes at it and reaches home', async () => {
    await copyFile(
      path.join(samplePacks, `${brokenGrade}.pack`),
      path.join(served.dir, `${brokenGrade}.pack`),
    );
    await page.evaluate(() => (window.seenPercents = {}));
    const before = (await server.requestedPaths()).length;
    await retry().click();
    await waitForHome(page);
    const seen = await page.evaluate(() => window.seenPercents);
    // The large pack showed a percentage strictly between 0 and 100 on its way.
    const common = seen[packName(grades[5])] ?? [];
    assert.ok(
      common.some((p) => p > 0 && p < 100),
      `progress of ${grades[5]}: ${common}`,
    );
    assert.deepEqual(
      (await server.requestedPaths()).slice(before),
      grades.slice(2).map((g) => `/${g}.pack`),
      'the packs already ready are not downloaded again',
    );
    assert.deepEqual((await readdir(packsDir)).sort(), grades.map((g) => `${g}.pack`).sort());
  });

  test('home shows the lesson map of grade 1 in catalog order, only the first lesson open', async () => {
    // The sample pack holds the grade's lessons up to "2.3"; the others are drawn as not yet there.
    await page.locator('[data-lesson-id="3.1"][data-available="false"]').waitFor();
    assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Lớp 1');
    const topics = curriculum['1'];
    assert.deepEqual(
      await page.locator('main h2').allTextContents(),
      topics.map((t) => t.ten_chu_de),
    );
    const lessons = topics.flatMap((t) => t.lessons);
    const buttons = page.locator('[data-lesson-id]');
    assert.deepEqual(
      await buttons.evaluateAll((list) => list.map((b) => b.dataset.lessonId)),
      lessons.map((l) => l.id),
    );
    assert.equal(
      await buttons.first().getAttribute('aria-label'),
      `${lessons[0].id} ${lessons[0].ten_bai}`,
    );
    const held = lessons.findIndex((l) => l.id === '2.3') + 1;
    assert.deepEqual(
      await buttons.evaluateAll((list) => list.map((b) => [b.disabled, b.dataset.available])),
      lessons.map((_, i) => (i < held ? [i > 0, 'true'] : [false, 'false'])),
    );
  });

  test("a default grade kept on home survives a reload under the active profile's key", async () => {
    await page.getByRole('tab', { name: 'Lớp 2' }).click();
    const prompt = page.getByRole('dialog', {
      name: 'Đặt Lớp 2 làm mặc định?',
    });
    await prompt.getByRole('button', { name: 'Có, đặt mặc định' }).click();
    await prompt.waitFor({ state: 'detached' });

    await page.reload();
    await page.getByRole('tab', { name: 'Lớp 2', selected: true }).waitFor();
    const { id, registry, progress, keys } = await readProfileRecords(page);
    assert.equal(registry.profiles.length, 1);
    assert.equal(progress.state.defaultGrade, 2);
    assert.ok(keys.includes(`profile:${id}:quillamo-lop1-progress`), keys.join());
    assert.equal(keys.includes('quillamo-lop1-progress'), false, 'no record outside a profile');
    assert.deepEqual(
      await page
        .locator('[data-lesson-id]')
        .evaluateAll((list) => list.slice(0, 2).map((b) => b.dataset.lessonId)),
      [curriculum['2'][0].lessons[0].id, curriculum['2'][0].lessons[1].id],
    );
  });

  test("with a second profile, the next start opens the profile picker; home keeps the first profile's data", async () => {
    // The second learner goes straight into the registry (parents.test.mjs adds them on screen).
    const first = await readProfileRecords(page);
    const second = {
      id: 'p-e2e-second',
      name: 'Bé Hai',
      avatar: null,
      createdAt: '2026-01-01',
    };
    await page.evaluate((profile) => {
      const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
      registry.profiles.push(profile);
      localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
    }, second);

    await page.reload();
    await page.getByRole('heading', { level: 1, name: 'Ai đang học vậy? 🎈' }).waitFor();
    assert.equal(await page.getByRole('button', { name: second.name }).isVisible(), true);
    assert.equal(
      await page.getByRole('button', { name: '👪 Quản lý hồ sơ (Phụ huynh)' }).isVisible(),
      true,
    );

    await page.getByRole('button', { name: first.registry.profiles[0].name }).click();
    await page.getByRole('tab', { name: 'Lớp 2', selected: true }).waitFor();
    const name = (await page.locator('aside button').first().textContent()).trim();
    assert.equal(name, `🙂${first.registry.profiles[0].name} 🔄`);
    const now = await readProfileRecords(page);
    assert.equal(now.id, first.id);
    assert.equal(now.progress.state.defaultGrade, 2);
    assert.equal(
      now.keys.some((k) => k.startsWith(`profile:${second.id}:`)),
      false,
    );
  });
});
