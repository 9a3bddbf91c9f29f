// Prints three figures, each the median of several runs, with the sample packs
// preloaded (grade 1 with a narration clip added, and lesson 1.1 replaced by
// one screen of each item type measured in 3):
//   1. navigation to an interactive home screen (the bundled catalog of every
//      grade, the grade-1 map ready to tap);
//   2. a tap on a lesson of the map to its first item being interactive, with
//      the lesson document, the picture probes and the narration clip answered;
//   3. per item type, the player's move to its screen until the choices are
//      interactive, as a ratio to a tap_count screen, and the content requests
//      the screen makes.
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/measure-learner.mjs [runs]
import { randomBytes } from 'node:crypto';
import { startHost } from '../drivers/host.mjs';
import {
  curriculum,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import {
  itemScreensLesson,
  measureItemScreens,
  watchScreenChanges,
} from './measureItemScreens.mjs';

const runs = Number(process.argv[2] ?? 7);
const lessonId = '1.8';
const prerequisite = '1.7';
const screensLesson = itemScreensLesson('1.1');

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const ms = (value) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;

/** Milliseconds from the navigation's start until home is ready to tap. */
async function homeAfterNavigation(page) {
  await page.goto('http://app.localhost/', { waitUntil: 'commit' });
  // Polled on every frame in the page: the figure is not stretched by the test's polling.
  const ready = await page.waitForFunction(
    () => {
      const first = document.querySelector('[data-lesson-id="1.1"]');
      return first && !first.disabled && document.querySelector('main h1') && performance.now();
    },
    null,
    { polling: 'raf' },
  );
  return ready.jsonValue();
}

/**
 * Taps the lesson and answers how long after the tap its first item took
 * hold, and when the last content request that the screen made had ended.
 */
async function lessonAfterTap(page) {
  await page.evaluate(() => {
    performance.clearResourceTimings();
    addEventListener('pointerdown', () => (window.tappedAt = performance.now()), {
      capture: true,
      once: true,
    });
  });
  await page.locator(`[data-lesson-id="${lessonId}"]`).click();
  const itemAt = await page
    .waitForFunction(
      () => document.querySelector('[data-testid="group-a"]') && performance.now(),
      null,
      { polling: 'raf' },
    )
    .then((handle) => handle.jsonValue());
  // Let the screen's probes and clip request end before reading their timings.
  await page.waitForFunction(() =>
    performance.getEntriesByType('resource').some((e) => e.name.includes('/assets/audio/')),
  );
  const figures = await page.evaluate(
    ([at, id]) => {
      const entries = performance
        .getEntriesByType('resource')
        .filter((e) => e.startTime >= window.tappedAt);
      const endOf = (test) =>
        Math.max(0, ...entries.filter((e) => test(e.name)).map((e) => e.responseEnd));
      const since = (t) => t - window.tappedAt;
      return {
        item: since(at),
        lessonDocument: since(endOf((n) => n.includes(`/lessons/${id}.json`))),
        probes: since(endOf((n) => n.includes('/content_asset_exists'))),
        clip: since(endOf((n) => n.includes('/assets/audio/'))),
        clips: entries.filter((e) => e.name.includes('/assets/audio/')).length,
        requests: entries.length,
      };
    },
    [itemAt, lessonId],
  );
  await page.getByRole('button', { name: 'Thoát bài' }).click();
  await waitForHome(page);
  return figures;
}

// The sample packs, with grade 1 packed again holding a narration clip (of
// arbitrary bytes: the figure counts its transfer) for the lesson's first item.
const packs = await samplePacksWith('g1', {
  [`assets/audio/${lessonId}/0-0.opus`]: randomBytes(48 * 1024),
  [`lessons/${screensLesson.lesson_id}.json`]: JSON.stringify(screensLesson),
});

const host = await startHost({ packsDir: packs.dir });
try {
  const { page } = await host.openPage();
  await watchScreenChanges(page);
  await waitForHome(page);
  await seedProgress(page, {
    lessons: { [prerequisite]: { completed: true, bestScore: 1, stars: 3 } },
  });
  const catalogSize = Object.values(curriculum)
    .flat()
    .reduce((n, topic) => n + topic.lessons.length, 0);

  const homes = [];
  for (let i = 0; i < runs; i++) homes.push(await homeAfterNavigation(page));
  const lessons = [];
  for (let i = 0; i < runs; i++) lessons.push(await lessonAfterTap(page));

  const pick = (key) => median(lessons.map((f) => f[key]));
  console.log(`runs: ${runs} (median)`);
  console.log(
    `navigation → interactive home (${catalogSize}-lesson catalog): ${ms(median(homes))}`,
  );
  console.log(
    `tap on lesson ${lessonId} → first item interactive and its content answered: ` +
      `${ms(Math.max(pick('item'), pick('probes'), pick('lessonDocument'), pick('clip')))}`,
  );
  console.log(
    `  lesson document ${ms(pick('lessonDocument'))}, first item drawn ${ms(pick('item'))}, ` +
      `picture and narration probes ${ms(pick('probes'))}, ` +
      `narration clip ${ms(pick('clip'))} (${pick('clips')} fetched), ` +
      `requests ${pick('requests')}`,
  );

  const screens = await measureItemScreens(page, screensLesson, runs, async () => {
    await waitForHome(page);
    await page.locator(`[data-lesson-id="${screensLesson.lesson_id}"]`).click();
  });
  console.log(
    `item screen, the player's move → choices interactive (tap_count ${ms(screens.reference)}):`,
  );
  for (const { type, ms: took, ratio, content, library, probes } of screens.types) {
    console.log(
      `  ${type.padEnd(24)} ${ms(took).padStart(6)}  ${ratio.toFixed(2)}×  ` +
        `content requests ${content} (library ${library}), probes ${probes}`,
    );
  }
} finally {
  await host.stop();
  await packs.remove();
}
