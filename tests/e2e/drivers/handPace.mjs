// Presses at a hand's pace. The page takes a press that comes soon after the
// one before and near it for the rest of that gesture (a double-click, a
// double tap), and swallows it when it lands on another control; Playwright
// presses as fast as it can, so a test pressing "Tiếp tục →" twice, or a
// side-bar button and then the chip that takes its place, would lose its
// second press. Every pointer press of a paced page (locators', the page's
// and the mouse's) waits, when it lands near the press before it, until the
// double-click time and a margin have passed since that press, by the page's
// own clock. Presses elsewhere go at once.
//
//   await paceLikeAHand(context); // before the context's pages load
import { centreOf } from '../support/boxes.mjs';

/** The browser's double-click time (500 ms, the page's wait) and a margin. */
export const HAND_PACE_MS = 600;

// The page takes presses within 24 px for one spot; a locator's press is
// placed from its box, so a little wider.
const NEAR_PX = 32;

const PRESS_KEY = 'quillamo-e2e:last-press';

/**
 * Runs in the page before its own scripts, so that it hears every press first
 * (the page stops the presses it swallows): the last primary press, where and
 * when, by the clock the page's events bear.
 */
function notePresses(key) {
  addEventListener(
    'pointerdown',
    (event) => {
      if (event.isPrimary === false || event.button !== 0) return;
      globalThis[Symbol.for(key)] = { x: event.clientX, y: event.clientY, at: event.timeStamp };
    },
    true,
  );
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const pageNow = (page) => page.evaluate(() => performance.now());

/** The page's last press and its time now; null on a document that has had none. */
function lastPress(page) {
  return page
    .evaluate((key) => {
      const press = globalThis[Symbol.for(key)];
      return press ? { ...press, now: performance.now() } : null;
    }, PRESS_KEY)
    .catch(() => null); // the page is between documents: no gesture goes on
}

/**
 * Waits, before a press at the spot `spotOf()` answers, until the pace has
 * passed since the page's last press, if that was near.
 */
async function waitForTurn(page, spotOf) {
  const last = await lastPress(page);
  if (last === null || last.now - last.at >= HAND_PACE_MS) return;
  const spot = await spotOf();
  if (spot === null || Math.hypot(spot.x - last.x, spot.y - last.y) > NEAR_PX) return;
  // A clock the test holds (clock.pauseAt) stands still, and every event
  // bears its time: only running it spaces two presses. A clock that runs
  // has moved by the time it is read again.
  await sleep(2);
  const now = await pageNow(page);
  const short = HAND_PACE_MS - (now - last.at);
  if (short <= 0) return;
  if (now === last.now) await page.clock.runFor(Math.ceil(short));
  else await sleep(short);
}

const inView = (box, view) =>
  view === null ||
  (box.x >= 0 &&
    box.y >= 0 &&
    box.x + box.width <= view.width &&
    box.y + box.height <= view.height);

/**
 * Where a press on `selector` lands: its `position` in the element, else its
 * centre. Not a trial press: Playwright's trial sends the page real, if
 * blocked, input. Null when the element is not found: the press then fails
 * on its own.
 */
async function spotOfSelector(frame, selector, options) {
  const element = frame.locator(selector).first();
  try {
    let box = await element.boundingBox();
    if (box === null || !inView(box, frame.page().viewportSize())) {
      // The press waits until the element shows, and scrolls it into view.
      await element.scrollIntoViewIfNeeded();
      box = await element.boundingBox();
    }
    if (!options.position) return centreOf(box);
    return { x: box.x + options.position.x, y: box.y + options.position.y };
  } catch {
    return null;
  }
}

/** Paces the presses of `page`: its main frame's (every locator's) and its mouse's. */
function pacePage(page) {
  const frame = page.mainFrame();
  for (const name of ['click', 'dblclick', 'tap', 'check', 'uncheck']) {
    const act = frame[name];
    frame[name] = async function (selector, options = {}) {
      await waitForTurn(page, () => spotOfSelector(this, selector, options));
      return act.call(this, selector, options);
    };
  }
  // The mouse presses where the test last moved or clicked it.
  const mouse = page.mouse;
  const { move, down, click } = mouse;
  let pointer = null;
  mouse.move = async (x, y, options) => {
    await move.call(mouse, x, y, options);
    pointer = { x, y };
  };
  mouse.down = async (options) => {
    await waitForTurn(page, () => pointer);
    await down.call(mouse, options);
  };
  mouse.click = async (x, y, options) => {
    await waitForTurn(page, () => ({ x, y }));
    await click.call(mouse, x, y, options);
    pointer = { x, y };
  };
}

/** Paces every page of `context`, those it has and those it opens later. */
export async function paceLikeAHand(context) {
  await context.addInitScript(notePresses, PRESS_KEY);
  for (const page of context.pages()) pacePage(page);
  context.on('page', pacePage);
}
