// The match_pairs items of grades 2 and 4, found by item type among the
// sample lessons and played as lesson 1.1 from the map at three window sizes:
// no word of a card is broken inside a syllable, and after a wrong match every
// card, every choice and the feedback are in the window together. A
// screenshot of each such screen lands in BUILD_DIR/screenshots/.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { buildDir, startHost } from '../drivers/host.mjs';
import {
  sampleLesson,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { expectWrong } from '../drivers/lessonWalkChoices.mjs';
import { playLesson, rightButtonOf } from '../drivers/lessonWalk.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const shots = path.join(buildDir, 'screenshots');
const SIZES = [
  { width: 1024, height: 600 },
  { width: 1200, height: 800 },
  { width: 1920, height: 1080 },
];

/** The first sample lesson of the grade holding a match_pairs item with a written label. */
function matchLessonOf(grade) {
  const folder = path.join(root, `content/sample/g${grade}/lessons`);
  const ids = readdirSync(folder)
    .map((name) => name.replace(/\.json$/, ''))
    .sort((a, b) => a.localeCompare(b, 'en', { numeric: true }));
  const id = ids.find((candidate) =>
    sampleLesson(candidate).cac_buoc.some((step) =>
      (step.items ?? []).some(
        (item) => item.type === 'match_pairs' && item.pairs.some((p) => /\s/.test(p.label ?? '')),
      ),
    ),
  );
  assert.ok(id, `a match_pairs lesson in grade ${grade}`);
  return id;
}

/** Words of the cards' texts whose letters stand on more than one line. */
const brokenWords = (page) =>
  page.getByTestId('match-card').evaluateAll((cards) => {
    const broken = [];
    for (const card of cards) {
      const walker = document.createTreeWalker(card, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (const word of node.data.matchAll(/\S+/g)) {
          const range = document.createRange();
          range.setStart(node, word.index);
          range.setEnd(node, word.index + word[0].length);
          const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
          if (tops.size > 1) broken.push(word[0]);
        }
      }
    }
    return broken;
  });

/** The boxes of the cards, the choices and the feedback that reach outside the window. */
const outsideWindow = (page) =>
  page.evaluate(() => {
    const { innerWidth, innerHeight } = window;
    const feedback = [...document.querySelectorAll('[role="status"] p')];
    return [...document.querySelectorAll('section button'), ...feedback]
      .map((element) => ({ text: element.textContent, box: element.getBoundingClientRect() }))
      .filter(
        ({ box }) =>
          box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth,
      )
      .map(({ text }) => text);
  });

/** Lesson 1.1 holding the match_pairs items of the found lessons, in their order. */
function matchLesson(lessonIds) {
  const items = lessonIds.flatMap((id) =>
    sampleLesson(id)
      .cac_buoc.flatMap((step) => step.items ?? [])
      .filter((item) => item.type === 'match_pairs'),
  );
  return {
    lesson_id: '1.1',
    chu_de: 1,
    ten_bai: 'Nối số',
    cac_buoc: [{ loai: 'luyen_tap', items }],
  };
}

describe('match_pairs cards at three window sizes', () => {
  const lessonIds = [matchLessonOf(2), matchLessonOf(4)];
  const lesson = matchLesson(lessonIds);
  let packs;
  let host;
  let home;

  before(async () => {
    await mkdir(shots, { recursive: true });
    packs = await samplePacksWith('g1', { 'lessons/1.1.json': JSON.stringify(lesson) });
    host = await startHost({ packsDir: packs.dir });
    ({ page: home } = await host.openPage());
    await waitForHome(home);
    await seedProgress(home, { tutorialShown: true });
  });
  after(async () => {
    await host?.stop();
    await packs?.remove();
  });

  for (const size of SIZES) {
    test(`the match_pairs items of ${lessonIds.join(' and ')} at ${size.width}x${size.height}`, async () => {
      const page = await home.context().newPage();
      await page.setViewportSize(size);
      await page.goto('http://app.localhost/');
      await waitForHome(page);
      await page.locator('[data-lesson-id="1.1"]:enabled').click();

      let checked = 0;
      await playLesson(
        page,
        lesson,
        () => false,
        async ({ item, itemIndex }) => {
          const cards = page.getByTestId('match-card');
          await cards.last().waitFor();
          const name = `match-pairs-${itemIndex}-${size.width}x${size.height}`;
          assert.deepEqual(await brokenWords(page), [], name);
          // A wrong match: the first card with the second card's number.
          const numberOf = (text) =>
            item.pairs.find((p) => (p.label ?? '').replaceAll('**', '') === text.trim())?.number;
          await cards.nth(0).click();
          await rightButtonOf(page, item, numberOf(await cards.nth(1).textContent())).click();
          await expectWrong(page);
          assert.deepEqual(await outsideWindow(page), [], name);
          // The picture shows the feedback once it has faded in.
          await page.waitForFunction(() =>
            document
              .querySelector('[role="status"]')
              .getAnimations({ subtree: true })
              .every((a) => a.playState === 'finished'),
          );
          await page.screenshot({ path: path.join(shots, `${name}.png`) });
          checked += 1;
        },
      );
      assert.equal(checked, lesson.cac_buoc[0].items.length);
      await page.close();
    });
  }
});
