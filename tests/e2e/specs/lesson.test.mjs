// One grade-1 lesson played from the home screen with the sample packs
// preloaded: taps and mouse drags, wrong answers before right ones, the
// summary, and home with the result, also after a reload.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  readProfileRecords,
  sampleLesson,
  samplePacks,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { playLesson } from '../drivers/lessonWalk.mjs';

// The review of numbers to 10: counts, signs, groups to drag, pairs to match, an explanation.
const lessonId = '1.8';
const lesson = sampleLesson(lessonId);
const prerequisite = '1.7';
const TEST_STEP = lesson.cac_buoc.findIndex((s) => s.loai === 'kiem_tra');
const PRACTICE_STEP = lesson.cac_buoc.findIndex((s) => s.loai === 'luyen_tap');

// Wrong first: the warm-up count, the practice pairs, and the first test item
// (the only one of the four test items that then counts as missed).
const wrongFirst = ({ stepIndex, itemIndex, item }) =>
  (stepIndex === 0 && itemIndex === 0) ||
  (stepIndex === PRACTICE_STEP && item.type === 'match_pairs') ||
  (stepIndex === TEST_STEP && itemIndex === 0);
const testItems = lesson.cac_buoc[TEST_STEP].items.length;
const score = (testItems - 1) / testItems;
const percent = Math.round(score * 100);

describe(`lesson ${lessonId} from the home screen`, () => {
  let host;
  let page;

  const mapButton = (id) => page.locator(`[data-lesson-id="${id}"]`);
  const sidebarCounts = () => page.locator('aside span.rounded-xl').allTextContents();

  /** Home after the lesson: coins, stars, the lesson completed, the next one open. */
  async function expectHomeWithResult() {
    await waitForHome(page);
    assert.deepEqual(await sidebarCounts(), ['⭐ 2', '🪙 20']);
    assert.equal(await mapButton(lessonId).getAttribute('data-completed'), 'true');
    const card = mapButton(lessonId).locator('..');
    assert.equal(await card.getByLabel('2 sao').textContent(), '⭐⭐');
    assert.equal(await mapButton('2.1').isEnabled(), true);
    assert.equal(
      await page.getByTestId('daily-quest').locator('p').textContent(),
      'Nhiệm vụ hôm nay: Học 1 bài — Hoàn thành!',
    );
  }

  before(async () => {
    host = await startHost({ packsDir: samplePacks });
    ({ page } = await host.openPage());
    await waitForHome(page);
    // The lesson's prerequisite already completed.
    await seedProgress(page, {
      lessons: { [prerequisite]: { completed: true, bestScore: 1, stars: 3 } },
    });
  });
  after(() => host?.stop());

  test('the lesson opens from the map, plays to its end and shows the stars and the score', async () => {
    assert.deepEqual(await sidebarCounts(), ['⭐ 0', '🪙 0']);
    assert.equal(await mapButton('2.1').isEnabled(), false);
    await mapButton(lessonId).click();
    await playLesson(page, lesson, wrongFirst);

    await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
    assert.match(await page.locator('h1').textContent(), /^🎉 \S.*!$/);
    assert.equal(await page.getByLabel('2 sao').textContent(), '⭐⭐☆');
    assert.equal(await page.getByText(/^Đúng \d+%$/).textContent(), `Đúng ${percent}%`);
    assert.equal(await page.getByRole('button', { name: 'Bài tiếp theo ▶️' }).isVisible(), true);
  });

  test('home shows the coins, the stars and the map updated', async () => {
    await page.getByRole('button', { name: 'Về trang chủ' }).click();
    await expectHomeWithResult();
  });

  test("a reload shows the same, read from the active profile's record", async () => {
    await page.reload();
    await expectHomeWithResult();
    const { progress } = await readProfileRecords(page);
    assert.deepEqual(progress.state.lessons[lessonId], {
      completed: true,
      bestScore: score,
      stars: 2,
    });
    assert.equal(progress.state.coins, 20);
  });
});
