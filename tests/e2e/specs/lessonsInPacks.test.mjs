// The map and "Bài tiếp theo ▶️" follow the lessons the loaded packs hold:
// with the sample's grade-1 pack (lessons "1.1" to "2.3") the rest of the
// grade is drawn as not yet available, a tap on one says so and opens
// nothing, and the next lesson after "2.3" is home; with a pack holding every
// grade-1 lesson nothing is dimmed and "2.3" leads on to "3.1".
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  curriculum,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { playLesson } from '../drivers/lessonWalk.mjs';

const NOT_IN_PACKS = 'Bài này chưa có trong gói nội dung.';
const gradeOne = curriculum['1'].flatMap((topic) => topic.lessons.map((lesson) => lesson.id));
const sampleIds = gradeOne.slice(0, gradeOne.indexOf('2.3') + 1);

/** A lesson of one question, quick to play. */
const shortLesson = (id) => ({
  lesson_id: id,
  chu_de: 1,
  ten_bai: `Bài ngắn ${id}`,
  cac_buoc: [
    {
      loai: 'luyen_tap',
      items: [
        {
          type: 'tap_count',
          audio: `Bài ${id}: có mấy quả táo?`,
          image_hint: 'quả táo',
          answer: 2,
        },
      ],
    },
  ],
});

const lessonFiles = (ids) =>
  Object.fromEntries(ids.map((id) => [`lessons/${id}.json`, JSON.stringify(shortLesson(id))]));

/** The host on a grade-1 pack holding the sample lessons (the last one short) and `more`. */
async function openHome(more) {
  const packs = await samplePacksWith('g1', lessonFiles(['2.3', ...more]));
  const host = await startHost({ packsDir: packs.dir });
  const { page } = await host.openPage();
  await waitForHome(page);
  // Everything before "2.3" done: "2.3" is open.
  const done = { completed: true, bestScore: 1, stars: 3 };
  await seedProgress(
    page,
    {
      tutorialShown: true,
      lessons: Object.fromEntries(sampleIds.slice(0, -1).map((id) => [id, done])),
    },
    '2.3',
  );
  const requested = [];
  page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  return {
    host,
    page,
    requested,
    async close() {
      await host.stop();
      await packs.remove();
    },
  };
}

const availability = (page) =>
  page
    .locator('[data-lesson-id]')
    .evaluateAll((list) => list.map((b) => [b.dataset.lessonId, b.dataset.available]));

/** Plays the short "2.3" from the map and presses "Bài tiếp theo ▶️" on its summary. */
async function playTwoThreeThenNext(page) {
  await page.locator('[data-lesson-id="2.3"]').click();
  await playLesson(page, shortLesson('2.3'), () => false);
  await page.getByRole('button', { name: 'Bài tiếp theo ▶️' }).click();
}

describe('the sample pack: lessons up to "2.3"', () => {
  let home;
  before(async () => (home = await openHome([])));
  after(() => home?.close());

  test('the map dims the lessons no pack holds; a tap says so and opens nothing', async () => {
    const { page, requested } = home;
    await page.locator('[data-lesson-id="3.1"][data-available="false"]').waitFor();
    assert.deepEqual(
      await availability(page),
      gradeOne.map((id) => [id, sampleIds.includes(id) ? 'true' : 'false']),
    );
    await page.locator('[data-lesson-id="3.1"]').click();
    await page.getByRole('status').getByText(NOT_IN_PACKS, { exact: true }).waitFor();
    assert.equal(await page.getByText('Đang tải bài học...').count(), 0);
    assert.ok(!requested.some((p) => p.endsWith('/lessons/3.1.json')), requested.join(' '));
  });

  test('"Bài tiếp theo ▶️" after "2.3" goes home, not to a missing lesson', async () => {
    const { page, requested } = home;
    await playTwoThreeThenNext(page);
    await waitForHome(page, '2.3');
    assert.equal(await page.getByText('Chưa tìm thấy bài học này.').count(), 0);
    assert.ok(!requested.some((p) => p.endsWith('/lessons/3.1.json')), requested.join(' '));
  });
});

describe('a pack holding every grade-1 lesson', () => {
  let home;
  before(async () => (home = await openHome(gradeOne.filter((id) => !sampleIds.includes(id)))));
  after(() => home?.close());

  test('"2.3" leads on to "3.1", and nothing on the map is dimmed', async () => {
    const { page } = home;
    await playTwoThreeThenNext(page);
    await page.locator('section p', { hasText: 'Bài 3.1: có mấy quả táo?' }).waitFor();
    // Back home the map draws from what the lesson screen has just asked of the host.
    await page.getByRole('button', { name: 'Thoát bài', exact: true }).click();
    await waitForHome(page, '3.1');
    assert.deepEqual(
      await availability(page),
      gradeOne.map((id) => [id, 'true']),
    );
  });
});
