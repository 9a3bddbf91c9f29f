// The sample lessons of shapes and texts, number lines and diagrams, measures
// and time, lengths, money and charts, each played from the home screen's map
// in one browser: every item answered wrong first and then right, except the
// last test item, answered right at once; the summary's stars and score. A
// screenshot of each drawing the item types tell apart lands in
// BUILD_DIR/lesson-screens/, and no item screen shows or holds NaN.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { buildDir, startHost } from './host.mjs';
import { curriculum, samplePacks, seedProgress } from './learnerHarness.mjs';
import { playLesson } from './lessonWalk.mjs';
import { iconCount, variantOf } from './lessonWalkMeasures.mjs';

const LESSONS = [
  ['1', ['2.1', '7.1', '9.1']],
  ['2', ['g2-1.6', 'g2-3.3', 'g2-8.1', 'g2-11.1', 'g2-11.2', 'g2-13.2']],
  ['3', ['g3-5.4']],
  ['5', ['g5-10.7', 'g5-12.7']],
];

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const screensDir = path.join(buildDir, 'lesson-screens');

const lessonDocument = (id) => {
  const grade = id.includes('-') ? id.slice(0, 2) : 'g1';
  return JSON.parse(
    readFileSync(path.join(root, `content/sample/${grade}/lessons/${id}.json`), 'utf8'),
  );
};

const catalogLesson = (id) =>
  Object.values(curriculum)
    .flat()
    .flatMap((topic) => topic.lessons)
    .find((lesson) => lesson.id === id);

/** Everything wrong first but the last test item, answered right at once. */
function playPlan(lesson) {
  const testStep = lesson.cac_buoc.findIndex((s) => s.loai === 'kiem_tra');
  const lastTest = lesson.cac_buoc[testStep].items.length - 1;
  const testItems = lastTest + 1;
  return {
    wrongFirst: ({ stepIndex, itemIndex }) => !(stepIndex === testStep && itemIndex === lastTest),
    percent: Math.round(100 / testItems),
  };
}

describe('the measurement, money and chart lessons from the map', () => {
  let host;
  let page;
  const shot = new Set();

  /** Waits for the item's pictures, checks it for NaN and keeps one screenshot per drawing. */
  async function onItem({ item }) {
    const icons = iconCount(item);
    if (icons > 0)
      await page
        .locator('section [data-testid^="svg-icon-"]')
        .nth(icons - 1)
        .waitFor();
    await page.waitForFunction(() =>
      [...document.querySelectorAll('main img')].every(
        (img) => img.complete && img.naturalWidth > 0,
      ),
    );
    const bad = await page.locator('main').evaluate((main) => {
      const found = /NaN/.test(main.innerText) ? ['text'] : [];
      for (const element of main.querySelectorAll('*'))
        for (const { name, value } of element.attributes)
          if (/NaN|Infinity/.test(value)) found.push(`${element.tagName} ${name}="${value}"`);
      return found;
    });
    assert.deepEqual(bad, [], `${item.type}: ${item.audio}`);
    const variant = variantOf(item);
    if (shot.has(variant)) return;
    shot.add(variant);
    await page.screenshot({ path: path.join(screensDir, `${variant}.png`), fullPage: true });
  }

  before(async () => {
    await rm(screensDir, { recursive: true, force: true });
    await mkdir(screensDir, { recursive: true });
    host = await startHost({ packsDir: samplePacks });
    ({ page } = await host.openPage());
    await page.getByRole('heading', { name: /^Chào .*! Hôm nay mình học gì nhỉ\? 🎉$/ }).waitFor();
  });
  after(() => host?.stop());

  for (const [grade, ids] of LESSONS) {
    test(`grade ${grade}: ${ids.join(', ')}`, async () => {
      // Each lesson's prerequisite completed, the map of the grade shown.
      const lessons = Object.fromEntries(
        ids.map((id) => [
          catalogLesson(id).bai_tien_quyet,
          { completed: true, bestScore: 1, stars: 3 },
        ]),
      );
      await seedProgress(page, { defaultGrade: Number(grade), lessons }, ids[0]);

      for (const id of ids) {
        const lesson = lessonDocument(id);
        const { wrongFirst, percent } = playPlan(lesson);
        await page.locator(`[data-lesson-id="${id}"]:enabled`).click();
        await playLesson(page, lesson, wrongFirst, onItem);

        await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
        assert.equal(await page.getByLabel('1 sao').textContent(), '⭐☆☆', id);
        assert.equal(await page.getByText(/^Đúng \d+%$/).textContent(), `Đúng ${percent}%`, id);
        await page.getByRole('button', { name: 'Về trang chủ' }).click();
        assert.equal(
          await page.locator(`[data-lesson-id="${id}"]`).getAttribute('data-completed'),
          'true',
        );
      }
    });
  }
});
