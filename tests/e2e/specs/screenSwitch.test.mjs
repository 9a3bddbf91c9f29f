// Opening each entry of home, on a fresh page, while the next screen's code is
// held back: home stays until that code is in, and neither the start-up's
// waiting text nor (outside a lesson) the lesson's loading text ever shows.
// Home also fetches every screen's code by itself once it is up. The page is
// built without a content server, so none of these starts asks for the catalog,
// and the whole walk logs no console error.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome } from '../drivers/sampleHome.mjs';

const WAITING = 'Đang chuẩn bị nội dung bài học...';
const LESSON_LOADING = 'Đang tải bài học...';
const SCREEN_CHUNKS = [
  'LessonScreen',
  'MeoScreen',
  'StoriesScreen',
  'MinigameScreen',
  'ShopScreen',
  'AchievementsScreen',
  'ParentScreen',
  'SettingsScreen',
  'CollectionScreen',
  'ProfilePickerScreen',
];

let host;
let page;
const consoleErrors = [];
before(async () => {
  ({ host, page } = await openSampleHome());
  page.on('console', (message) => {
    if (message.type() === 'error')
      consoleErrors.push(`${message.text()} (${message.location().url})`);
  });
  await seedProgress(page, { tutorialShown: true });
});
after(() => host?.stop());

/**
 * Holds back every screen chunk the page asks for until it is released by
 * name; chunks asked for later are held too, so each step of an entry waits
 * on its own chunk.
 */
async function holdScreenChunks() {
  const held = new Map();
  const released = new Set();
  const requested = new Set();
  let changed = () => undefined;
  await page.route(/\/assets\/\w+Screen-[\w-]+\.js$/, (route, request) => {
    const name = /\/assets\/(\w+Screen)-/.exec(request.url())[1];
    requested.add(name);
    changed();
    if (released.has(name)) void route.continue();
    else held.set(name, [...(held.get(name) ?? []), route]);
  });
  return {
    /** Resolves once the page has asked for every one of `names`. */
    requestedAll: (names) =>
      new Promise((resolve) => {
        changed = () => names.every((name) => requested.has(name)) && resolve();
        changed();
      }),
    /** Lets the chunk `name` through, now and from then on. */
    release(name) {
      released.add(name);
      for (const route of held.get(name) ?? []) void route.continue();
      held.delete(name);
    },
    stop() {
      for (const routes of held.values())
        for (const route of routes) route.continue().catch(() => undefined);
      return page.unrouteAll({ behavior: 'ignoreErrors' });
    },
  };
}

/** Notes in the page whether any of `texts` is ever in the document from now on. */
const watchFor = (texts) =>
  page.evaluate((watched) => {
    window.seenTexts = [];
    const check = () => {
      for (const text of watched)
        if (document.body.textContent.includes(text) && !window.seenTexts.includes(text))
          window.seenTexts.push(text);
    };
    new MutationObserver(check).observe(document.body, {
      childList: true,
      subtree: true,
      characterData: true,
    });
    check();
  }, texts);

const heading = (name) => page.getByRole('heading', { name, exact: true });
const HOME = (page_) => page_.getByRole('heading', { name: /Hôm nay mình học gì nhỉ\?/ });
const button = (name) => page.getByRole('button', { name, exact: true });
const lessonShown = () =>
  button('Thoát bài').or(button('Bắt đầu học nhé!')).or(page.getByText(LESSON_LOADING));

const ENTRIES = [
  { steps: [['Mẹo học', 'MeoScreen', () => heading('💡 Mẹo học toán')]] },
  { steps: [['Câu chuyện', 'StoriesScreen', () => heading('📚 Câu chuyện toán học')]] },
  { steps: [['Mini-game', 'MinigameScreen', () => heading('🎮 Mini-game')]] },
  { steps: [['Thành tích', 'AchievementsScreen', () => heading('🏆 Thành tích')]] },
  { steps: [['Phụ huynh', 'ParentScreen', () => heading('Khu vực dành cho phụ huynh')]] },
  { steps: [['Cài đặt', 'SettingsScreen', () => heading('⚙️ Cài đặt')]] },
  {
    steps: [
      ['Cửa hàng', 'ShopScreen', () => heading('🏪 Cửa hàng')],
      ['🎒 Kho sưu tập', 'CollectionScreen', () => heading('🎒 Kho sưu tập')],
    ],
  },
  { lesson: true, steps: [['1.1 Các số 1, 2, 3', 'LessonScreen', lessonShown]] },
];

// A page that never asks for a chunk fails by the time limit.
const LIMIT = { timeout: 60_000 };

test('home fetches every screen’s code by itself', LIMIT, async () => {
  const chunks = await holdScreenChunks();
  try {
    await page.goto('http://app.localhost/');
    await waitForHome(page);
    // Each chunk is asked for once the one before it is in.
    for (const name of SCREEN_CHUNKS) {
      await chunks.requestedAll([name]);
      chunks.release(name);
    }
  } finally {
    await chunks.stop();
  }
});

for (const { steps, lesson } of ENTRIES) {
  const path = steps.map(([name]) => name).join(' → ');
  test(`${path}: the current screen stays until the next is ready`, LIMIT, async () => {
    const chunks = await holdScreenChunks();
    try {
      await page.goto('http://app.localhost/');
      await waitForHome(page);
      await watchFor(lesson ? [WAITING] : [WAITING, LESSON_LOADING]);
      let current = HOME(page);
      for (const [name, chunk, shown] of steps) {
        await button(name).click();
        await chunks.requestedAll([chunk]);
        assert.equal(await current.isVisible(), true, `${name}: the screen before stays`);
        chunks.release(chunk);
        current = shown();
        await current.first().waitFor();
      }
      assert.deepEqual(await page.evaluate(() => window.seenTexts), []);
    } finally {
      await chunks.stop();
    }
  });
}

test('the walk over every screen, each from a fresh start, logged no console error', () => {
  assert.deepEqual(consoleErrors, []);
});
