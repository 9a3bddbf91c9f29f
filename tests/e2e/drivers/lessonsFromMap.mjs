// Plays sample lessons from the home screen's map as a child would, each in
// its own tab of one browser, four at a time: most of a lesson's time is the
// pause between a right answer and the next item. Each lesson ends on its
// summary, whose stars and score are checked, and is then marked done on the map.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHost } from './host.mjs';
import {
  curriculum,
  sampleLesson,
  samplePacks,
  seedProgress,
  waitForHome,
} from './learnerHarness.mjs';
import { playLesson } from './lessonWalk.mjs';

const catalogEntry = (id) =>
  Object.values(curriculum)
    .flat()
    .flatMap((topic) => topic.lessons)
    .find((lesson) => lesson.id === id);

/** The grade of a lesson id: "g3-1.2" is in grade 3, "2.3" in grade 1. */
const gradeOf = (id) => /^g(\d)-/.exec(id)?.[1] ?? '1';

/** Shows the map of the lesson's grade; home opens on the default grade each time. */
async function showGradeOf(page, lessonId) {
  await page.getByRole('tab', { name: `Lớp ${gradeOf(lessonId)}` }).click();
  const prompt = page.getByRole('button', { name: 'Để sau' });
  if (await prompt.isVisible()) await prompt.click();
  await page.locator(`[data-lesson-id="${lessonId}"]`).waitFor();
}

/** The summary's percentage and stars once the test items `wrongFirst` picks were missed. */
function expectedScore(lesson, wrongFirst) {
  const stepIndex = lesson.cac_buoc.findIndex((s) => s.loai === 'kiem_tra');
  const items = lesson.cac_buoc[stepIndex].items;
  const right = items.filter((_, itemIndex) => !wrongFirst({ stepIndex, itemIndex })).length;
  const score = right / items.length;
  const stars = score >= 1 ? 3 : score >= 0.7 ? 2 : score > 0 ? 1 : 0;
  return { percent: Math.round(score * 100), stars };
}

/** Texts and attributes of the page that say NaN or Infinity. */
export const undrawable = (page) =>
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

/**
 * One test per lesson of `lessonIds`, every prerequisite finished beforehand:
 * `wrongFirst(lesson)` answers which screens get a wrong answer before the
 * right one, `onItem(page, screen, lessonId)` runs when an item shows, before
 * any answer, and `prepare()` once before the browser starts.
 */
export function describeLessonsFromMap(title, lessonIds, { wrongFirst, onItem, prepare }) {
  describe(title, { concurrency: 4 }, () => {
    let host;
    let home;

    before(async () => {
      await prepare?.();
      host = await startHost({ packsDir: samplePacks });
      ({ page: home } = await host.openPage());
      await waitForHome(home);
      const finished = lessonIds.map((id) => [
        catalogEntry(id).bai_tien_quyet,
        { completed: true, bestScore: 1, stars: 3 },
      ]);
      await seedProgress(home, { lessons: Object.fromEntries(finished) });
    });
    after(() => host?.stop());

    for (const lessonId of lessonIds) {
      test(`lesson ${lessonId} plays from the map to its stars`, async () => {
        const page = await home.context().newPage();
        await page.goto('http://app.localhost/');
        await waitForHome(page);
        const lesson = sampleLesson(lessonId);
        const missed = wrongFirst(lesson);
        await showGradeOf(page, lessonId);
        await page.locator(`[data-lesson-id="${lessonId}"]:enabled`).click();

        await playLesson(page, lesson, missed, (screen) => onItem(page, screen, lessonId));

        const { percent, stars } = expectedScore(lesson, missed);
        const goHome = page.getByRole('button', { name: 'Về trang chủ' });
        await goHome.waitFor();
        assert.equal(
          await page.getByLabel(`${stars} sao`).textContent(),
          '⭐'.repeat(stars) + '☆'.repeat(3 - stars),
        );
        assert.equal(await page.getByText(/^Đúng \d+%$/).textContent(), `Đúng ${percent}%`);
        await goHome.click();
        await waitForHome(page);
        await showGradeOf(page, lessonId);
        assert.equal(
          await page.locator(`[data-lesson-id="${lessonId}"]`).getAttribute('data-completed'),
          'true',
        );
        await page.close();
      });
    }
  });
}
