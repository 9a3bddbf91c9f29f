// The sample packs as a family meets them: from a fresh profile, each grade's
// sample lessons are played in the map's order from its first lesson, every
// one answered right, going on with "Bài tiếp theo ▶️" as the summary offers,
// so each sample lesson is reached by play alone. One host and browser per grade.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { curriculum, sampleLesson, samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { playLesson } from '../drivers/lessonWalk.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** The grade's lessons in the map's order, up to the last one the sample pack holds. */
function sampleLessonsOf(grade) {
  const ids = curriculum[grade].flatMap((topic) => topic.lessons.map((lesson) => lesson.id));
  const held = (id) => existsSync(path.join(root, `content/sample/g${grade}/lessons/${id}.json`));
  const count = ids.filter(held).length;
  assert.deepEqual(ids.slice(0, count).filter(held), ids.slice(0, count), `grade ${grade}`);
  return ids.slice(0, count);
}

/** Shows the grade's map, declining the offer to make it the default. */
async function showGrade(page, grade) {
  await page.getByRole('tab', { name: `Lớp ${grade}` }).click();
  const prompt = page.getByRole('button', { name: 'Để sau' });
  if (await prompt.isVisible()) await prompt.click();
}

describe('the demo path from the first lesson of each grade', { concurrency: 2 }, () => {
  for (const grade of ['1', '2', '3', '4', '5']) {
    test(`grade ${grade}: every sample lesson is reached by play`, async (t) => {
      const ids = sampleLessonsOf(grade);
      const host = await startHost({ packsDir: samplePacks });
      t.after(() => host.stop());
      const { page } = await host.openPage();
      await waitForHome(page);
      await showGrade(page, grade);
      await page.locator(`[data-lesson-id="${ids[0]}"]:enabled`).click();
      // The first lesson ever opens with the tutorial.
      await page.getByRole('button', { name: 'Bắt đầu học nhé!' }).click();
      for (const [index, id] of ids.entries()) {
        await playLesson(page, sampleLesson(id), () => false);
        assert.equal(await page.getByText(/^Đúng \d+%$/).textContent(), 'Đúng 100%', id);
        const next = ids[index + 1];
        if (next) await page.getByRole('button', { name: 'Bài tiếp theo ▶️' }).click();
      }
      await page.getByRole('button', { name: 'Về trang chủ' }).click();
      await waitForHome(page);
      await showGrade(page, grade);
      for (const id of ids) {
        assert.equal(
          await page.locator(`[data-lesson-id="${id}"]`).getAttribute('data-completed'),
          'true',
          id,
        );
      }
    });
  }
});
