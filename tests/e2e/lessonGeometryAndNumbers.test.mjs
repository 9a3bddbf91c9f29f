// The sample lessons of the geometry, fraction, decimal, equation and ratio
// items, each played once from the lesson map: the first item of every type
// answered wrong and then right, the rest right, then the stars and the score.
// A screenshot of every such item screen lands in BUILD_DIR/lesson-items/.
// The lessons play side by side, each in its own tab of one browser: most of
// a lesson's time is the pause between a right answer and the next item.
import assert from 'node:assert/strict';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { buildDir, startHost } from './host.mjs';
import {
  curriculum,
  sampleLesson,
  samplePacks,
  seedProgress,
  waitForHome,
} from './learnerHarness.mjs';
import { playLesson, screensOf } from './lessonWalk.mjs';

const LESSONS = [
  'g3-3.3',
  'g3-9.1',
  'g4-1.4',
  'g4-2.2',
  'g4-6.3',
  'g4-10.4',
  'g4-11.1',
  'g5-2.4',
  'g5-5.3',
  'g5-7.6',
  'g5-9.1',
];
const shots = path.join(buildDir, 'lesson-items');

const catalogEntry = (id) =>
  Object.values(curriculum)
    .flat()
    .flatMap((topic) => topic.lessons)
    .find((lesson) => lesson.id === id);

/** The first item of each type in the lesson gets a wrong answer first. */
function firstOfEachType(lesson) {
  const seen = new Set();
  const chosen = new Set();
  for (const screen of screensOf(lesson)) {
    if (screen.kind !== 'item' || seen.has(screen.item.type)) continue;
    seen.add(screen.item.type);
    chosen.add(`${screen.stepIndex}-${screen.itemIndex}`);
  }
  return ({ stepIndex, itemIndex }) => chosen.has(`${stepIndex}-${itemIndex}`);
}

function expectedScore(lesson, wrongFirst) {
  const stepIndex = lesson.cac_buoc.findIndex((s) => s.loai === 'kiem_tra');
  const items = lesson.cac_buoc[stepIndex].items;
  const right = items.filter((_, itemIndex) => !wrongFirst({ stepIndex, itemIndex })).length;
  const score = right / items.length;
  const stars = score >= 1 ? 3 : score >= 0.7 ? 2 : score > 0 ? 1 : 0;
  return { percent: Math.round(score * 100), stars };
}

/** Texts and attributes of the page that say NaN or Infinity. */
const undrawable = (page) =>
  page.evaluate(() => {
    const found = [];
    const main = document.querySelector('main');
    if (/NaN|Infinity/.test(main.innerText)) found.push(main.innerText);
    for (const element of main.querySelectorAll('*')) {
      for (const { name, value } of element.attributes) {
        if (/NaN|Infinity/.test(value)) found.push(`${element.tagName} ${name}="${value}"`);
      }
    }
    return found;
  });

describe('the geometry, fraction, decimal, equation and ratio lessons', { concurrency: 4 }, () => {
  let host;
  let home;

  before(async () => {
    await rm(shots, { recursive: true, force: true });
    await mkdir(shots, { recursive: true });
    host = await startHost({ packsDir: samplePacks });
    ({ page: home } = await host.openPage());
    await waitForHome(home);
    const prerequisites = LESSONS.map((id) => catalogEntry(id).bai_tien_quyet);
    await seedProgress(home, {
      lessons: Object.fromEntries(
        prerequisites.map((id) => [id, { completed: true, bestScore: 1, stars: 3 }]),
      ),
    });
  });
  after(() => host?.stop());

  for (const lessonId of LESSONS) {
    test(`lesson ${lessonId} plays from the map to its stars`, async () => {
      const page = await home.context().newPage();
      await page.goto('http://app.localhost/');
      await waitForHome(page);
      const lesson = sampleLesson(lessonId);
      const wrongFirst = firstOfEachType(lesson);
      const grade = lessonId[1];
      await page.getByRole('tab', { name: `Lớp ${grade}` }).click();
      const prompt = page.getByRole('button', { name: 'Để sau' });
      if (await prompt.isVisible()) await prompt.click();
      await page.locator(`[data-lesson-id="${lessonId}"]`).click();

      await playLesson(page, lesson, wrongFirst, async ({ stepIndex, itemIndex, item }) => {
        const name = `${lessonId}-${stepIndex}-${itemIndex}-${item.type}.png`;
        await page.screenshot({ path: path.join(shots, name), fullPage: true });
        assert.deepEqual(await undrawable(page), [], name);
      });

      const { percent, stars } = expectedScore(lesson, wrongFirst);
      await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
      assert.equal(
        await page.getByLabel(`${stars} sao`).textContent(),
        '⭐'.repeat(stars) + '☆'.repeat(3 - stars),
      );
      assert.equal(await page.getByText(/^Đúng \d+%$/).textContent(), `Đúng ${percent}%`);
      await page.getByRole('button', { name: 'Về trang chủ' }).click();
      await waitForHome(page);
      await page.close();
    });
  }
});
