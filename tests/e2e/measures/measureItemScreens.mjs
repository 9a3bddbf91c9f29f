// Per item type, how long an item screen takes from the player's move to it
// (the right answer's 900 ms pause ending) until its choices are in the page,
// enabled and laid out, as a ratio to a tap_count screen of the same run, and
// the content requests the screen makes (each library icon fetches the icon
// library by itself).
import { MEASURED_ITEMS } from '../support/itemScreenSamples.mjs';
import { playLesson } from '../drivers/lessonWalk.mjs';

const REFERENCES = 4;
const reference = () => ({ type: 'tap_count', image_hint: 'quả táo', answer: 3 });

// Each question names its screen, so one screen's question never matches another's.
const SCREENS = [...Array.from({ length: REFERENCES }, reference), ...MEASURED_ITEMS].map(
  (item, i) => ({ ...item, audio: `Màn đo ${i + 1}: ${item.audio ?? item.type}` }),
);

/** The lesson that plays the reference screens, then one screen of each type. */
export function itemScreensLesson(lessonId) {
  return {
    lesson_id: lessonId,
    chu_de: 1,
    ten_bai: 'Đo màn hình bài tập',
    cac_buoc: [{ loai: 'luyen_tap', items: SCREENS }],
  };
}

/**
 * Before the page loads: marks when a 900 ms pause ends (the player moves on),
 * and records, for each move, when it happened and the time until enabled
 * choices are laid out.
 */
export async function watchScreenChanges(page) {
  await page.addInitScript(() => {
    window.__screens = [];
    const plainSetTimeout = window.setTimeout;
    window.setTimeout = (run, ms, ...args) =>
      plainSetTimeout(
        ms === 900 && typeof run === 'function'
          ? () => {
              window.__movedAt = performance.now();
              run(...args);
            }
          : run,
        ms,
        ...args,
      );
    new MutationObserver(() => {
      if (window.__movedAt === undefined) return;
      if (!document.querySelector('section [data-value]:not([disabled])')) return;
      // Style and layout now, as the first frame of the screen would.
      void document.body.offsetHeight;
      window.__screens.push({ at: window.__movedAt, ms: performance.now() - window.__movedAt });
      window.__movedAt = undefined;
    }).observe(document, { childList: true, subtree: true, attributes: true });
  });
}

/** The screens' times and, per screen, its requests until the next move. */
const screensOfRun = (page) =>
  page.evaluate(() => {
    const entries = performance.getEntriesByType('resource');
    return window.__screens.map(({ at, ms }, i) => {
      const until = window.__screens[i + 1]?.at ?? Infinity;
      const requests = entries.filter((e) => e.startTime >= at && e.startTime < until);
      const count = (part) => requests.filter((e) => e.name.includes(part)).length;
      return {
        ms,
        content: count('zeb.localhost'),
        library: count('svg-library.json'),
        probes: count('content_asset_exists'),
      };
    });
  });

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

/**
 * Plays the lesson `runs` times, each opened by `openLesson`; answers the
 * reference's median and, per type, its median, ratio and content requests.
 */
export async function measureItemScreens(page, lesson, runs, openLesson) {
  const figures = SCREENS.map(() => []);
  for (let run = 0; run < runs; run++) {
    await page.evaluate(() => {
      performance.setResourceTimingBufferSize(100000);
      performance.clearResourceTimings();
      window.__screens = [];
      window.__movedAt = undefined;
    });
    await openLesson();
    await playLesson(page, lesson, () => false);
    await page.getByRole('button', { name: 'Về trang chủ' }).click();
    const screens = await screensOfRun(page);
    if (screens.length !== SCREENS.length - 1) {
      throw new Error(`${screens.length} screen changes seen, ${SCREENS.length - 1} expected`);
    }
    // The first screen is reached without a pause before it.
    screens.forEach((screen, i) => figures[i + 1].push(screen));
  }
  const pick = (list, key) => median(list.map((f) => f[key]));
  const referenceMs = pick(figures.slice(1, REFERENCES).flat(), 'ms');
  return {
    reference: referenceMs,
    types: MEASURED_ITEMS.map((item, i) => {
      const list = figures[REFERENCES + i];
      const ms = pick(list, 'ms');
      return {
        type: item.type,
        ms,
        ratio: ms / referenceMs,
        content: pick(list, 'content'),
        library: pick(list, 'library'),
        probes: pick(list, 'probes'),
      };
    }),
  };
}
