// Under the storage banners nothing the family taps hides: at 1200x800 and at
// the window's smallest size, with the save-fault banner (the disk full) and
// with that banner and the later-release one, home's buttons and every step
// of a lesson (a tall match_pairs item, its feedback after a wrong try, an
// explore step with its picture and one of a long text, a test item, the
// summary) keep each button inside the window below the banners and at least
// 44 px on each side, every button the test names among them. While a lesson
// runs each banner is one line, a button that opens its whole text below the
// lesson's top bar, from the keyboard too: the way out stays whole and
// in view, the other banner reachable too, and a press outside closes the text and
// does nothing else. That text reads at 4.5:1, as do the full banners and
// every lesson title on the map. It is a named dialog, read whole, that takes
// the focus and gives it back to its line however it closes (or to the other
// line, pressed meanwhile); the mascot's zoom over home is a modal dialog that
// takes the focus, closes at Escape and gives the focus back to "Phóng to".
// Home's first scroll leaves the quest card, its reward after a lesson and
// "Ôn lại ngay" whole in the window and clear of the banners; a look whose
// picture the packs lack leaves the plain mascot, on home and in the zoom. A
// layout that never holds still fails, naming what moved.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  pageToday,
  sampleLesson,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { focusAwayFrom } from '../drivers/focus.mjs';
import { expectWrong } from '../drivers/lessonWalkChoices.mjs';
import { rightButtonOf, rightNameOf } from '../drivers/lessonWalk.mjs';
import { textContrasts } from '../drivers/textContrast.mjs';

// The GTK window's smallest size is 900x640 (src/shell/gtk/gtk_shell.cpp).
const SIZES = [
  { width: 1200, height: 800 },
  { width: 900, height: 640 },
];
const STATES = [
  { banners: 'the disk full', both: false },
  { banners: 'the disk full and a later release', both: true },
].flatMap((banners) => SIZES.map((size) => ({ ...size, ...banners })));
const shots = process.env.QUILLAMO_SHOTS_DIR;
const MIN_TAP_SIDE = 44;

// A tall item screen: grade 4's first match_pairs item, numbers written in
// words, with two more pairs.
const SAMPLE_ITEM = sampleLesson('g4-1.1')
  .cac_buoc.flatMap((step) => step.items ?? [])
  .find((item) => item.type === 'match_pairs');
const ITEM = {
  ...SAMPLE_ITEM,
  pairs: [
    ...SAMPLE_ITEM.pairs,
    {
      label: 'Mười hai nghìn ba trăm bốn mươi lăm',
      number: 12345,
      sum_label: '10000 + 2000 + 300 + 40 + 5',
    },
    {
      label: 'Hai mươi mốt nghìn ba trăm năm mươi tư',
      number: 21354,
      sum_label: '20000 + 1000 + 300 + 50 + 4',
    },
  ],
};
// Played as lesson 1.1 of grade 1: its explore step (second, as there, so its
// picture is found), then one whose text is three times as long as any
// window, and a test item that leads to a scored summary.
const EXPLORE = sampleLesson('1.1').cac_buoc[1];
const LONG_EXPLORE = {
  ...EXPLORE,
  noi_dung: {
    ...EXPLORE.noi_dung,
    giai_thich: Array(3).fill(EXPLORE.noi_dung.giai_thich).join('\n\n'),
  },
};
const LESSON = {
  lesson_id: '1.1',
  chu_de: 1,
  ten_bai: 'Nối số',
  cac_buoc: [
    { loai: 'khoi_dong', items: [ITEM] },
    EXPLORE,
    LONG_EXPLORE,
    {
      loai: 'kiem_tra',
      items: [{ type: 'tap_count', audio: 'Có mấy chú thỏ?', image_hint: 'con thỏ', answer: 3 }],
    },
  ],
};
// A record of a later release than this one: the whole page's stores hold it read-only.
const LATER_RECORD = ['quillamo-lop1-player-settings', '{"state":{},"version":99}'];

let packs;
let host;
let page;
before(async () => {
  packs = await samplePacksWith('g1', { 'lessons/1.1.json': JSON.stringify(LESSON) });
  host = await startHost({ packsDir: packs.dir, env: { QUILLAMO_STORAGE_FAULT: 'disk_full' } });
  ({ page } = await host.openPage());
  await page.addInitScript(installMeasures);
  await waitForHome(page);
  await seedProgress(page, { tutorialShown: true });
  if (shots) await mkdir(shots, { recursive: true });
});
after(async () => {
  await host?.stop();
  await packs?.remove();
});

const faultBanner = () => page.getByRole('alert').filter({ hasText: /^Không lưu được tiến độ/ });

/**
 * What the test measures, put in the page at each load. `buttons`: the room
 * below the banners, each drawn button matched by `selector` by its name (its
 * label, or its text less what is hidden from a screen reader) and box, and
 * the `names` not among them.
 * `homeCards`: once home's first scroll has moved the map, the banners' boxes
 * and those of the quest card and of home's buttons named `names`.
 * `opened`: the opened banner text's box, the lesson's way out and progress
 * bar, and at five points inside the way out and at the middle of each banner
 * line, whether it is drawn there, uncovered (the screen is inert under the
 * text, so a tap there lands on what holds it: the points are looked at
 * through that).
 */
function installMeasures() {
  const boxOf = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const nameOf = (button) => {
    if (button.hasAttribute('aria-label')) return button.getAttribute('aria-label');
    const shown = button.cloneNode(true);
    shown.querySelectorAll('[aria-hidden]:not([aria-hidden="false"])').forEach((e) => e.remove());
    return shown.textContent.replace(/\s+/g, ' ').trim();
  };
  const drawnAt = (x, y) => {
    const held = [...document.querySelectorAll('[inert]')];
    held.forEach((element) => element.removeAttribute('inert'));
    const top = document.elementFromPoint(x, y);
    held.forEach((element) => element.setAttribute('inert', ''));
    return top;
  };
  const reaches = (element, x, y) => element.contains(drawnAt(x, y));
  window.bannerRoomMeasures = {
    buttons: ({ selector, names }) => {
      const area = document.querySelector('[data-screen-area="below-banners"]');
      if (area === null) return null;
      const top = Math.max(0, area.getBoundingClientRect().top);
      const bottom = Math.min(window.innerHeight, top + area.clientHeight);
      const buttons = [...document.querySelectorAll(selector)]
        .filter((button) => button.checkVisibility())
        .map((button) => ({ name: nameOf(button), box: boxOf(button) }));
      return {
        room: { top, bottom, width: window.innerWidth },
        buttons,
        missing: names.filter((name) => !buttons.some((button) => button.name === name)),
      };
    },
    homeCards: ({ names }) => {
      const main = document.querySelector('main');
      const quest = document.querySelector('[data-testid="daily-quest"]');
      if (main === null || quest === null) return null;
      const buttons = [...main.querySelectorAll('button')]
        .map((button) => ({ name: nameOf(button), box: boxOf(button) }))
        .filter(({ name }) => names.includes(name));
      return {
        banners: [...document.querySelectorAll('[role="alert"]')].map(boxOf),
        window: { width: window.innerWidth, height: window.innerHeight },
        shown: [{ name: 'the quest card', box: boxOf(quest) }, ...buttons],
        missing: [
          ...(main.scrollTop > 0 ? [] : ['the first scroll']),
          ...names.filter((name) => !buttons.some((button) => button.name === name)),
        ],
      };
    },
    opened: ({ id }) => {
      const text = document.getElementById(id);
      const exit = document.querySelector('[aria-label="Thoát bài"]');
      if (text === null || exit === null) return null;
      const x = exit.getBoundingClientRect();
      // Its corners as drawn: just inside the rounding.
      const a = parseFloat(getComputedStyle(exit).borderTopLeftRadius) * (1 - Math.SQRT1_2) + 1;
      const points = [
        ['centre', (x.left + x.right) / 2, (x.top + x.bottom) / 2],
        ['top left', x.left + a, x.top + a],
        ['top right', x.right - a, x.top + a],
        ['bottom left', x.left + a, x.bottom - a],
        ['bottom right', x.right - a, x.bottom - a],
      ];
      return {
        missing: [],
        text: boxOf(text),
        exit: boxOf(exit),
        bar: boxOf(exit.parentElement.querySelector('[role="progressbar"]')),
        exitMissed: points.filter(([, px, py]) => !reaches(exit, px, py)).map(([at]) => at),
        linesMissed: [...document.querySelectorAll('[aria-expanded]')]
          .filter((line) => {
            const box = line.getBoundingClientRect();
            return !reaches(line, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
          })
          .map((line) => line.textContent.slice(0, 30)),
      };
    },
  };
}

// Measured on each animation frame until this many frames running agree.
const STILL_FRAMES = 10;
// A layout still moving after this many frames fails the test.
const MOST_FRAMES = 600;

/**
 * `what` measured once the layout holds still with nothing it names missing;
 * once it holds still, a name still missing is the caller's to report. A
 * layout that never holds still fails, naming the measures that changed the
 * last time it moved.
 */
async function stable(what, arg) {
  const key = `${what}-${Math.random()}`;
  const measured = await page.waitForFunction(
    ({ what, arg, key, still, most }) => {
      // Each value that differs between two readings, by its path in them.
      const changes = (before, after, at = '') => {
        if (before === after) return [];
        if (typeof before !== 'object' || typeof after !== 'object' || !before || !after)
          return [
            `${at.replace(/^\./, '') || '(the whole reading)'}: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`,
          ];
        const keys = new Set([...Object.keys(before), ...Object.keys(after)]);
        // A button goes by its name rather than its place in the list.
        const step = (k) =>
          typeof after[k]?.name === 'string' ? `[${after[k].name.slice(0, 30)}]` : `.${k}`;
        return [...keys].flatMap((k) => changes(before[k], after[k], `${at}${step(k)}`));
      };
      const runs = (window.bannerRoomRuns ??= {});
      const run = (runs[key] ??= { last: '', same: 0, frames: 0, moved: null });
      const now = window.bannerRoomMeasures[what](arg);
      const text = JSON.stringify(now);
      if (run.frames > 0 && text !== run.last)
        run.moved = { frame: run.frames + 1, changes: changes(JSON.parse(run.last), now) };
      run.same = text === run.last ? run.same + 1 : 1;
      run.last = text;
      run.frames += 1;
      const held = run.same >= still;
      if (!(held && now !== null && now.missing.length === 0) && run.frames < most) return false;
      delete runs[key];
      return { now, held, moved: run.moved };
    },
    { what, arg, key, still: STILL_FRAMES, most: MOST_FRAMES },
    { polling: 'raf', timeout: 0 },
  );
  const { now, held, moved } = await measured.jsonValue();
  if (!held)
    assert.fail(
      `${what} ${JSON.stringify(arg)} never held still for ${STILL_FRAMES} frames in ${MOST_FRAMES}; ` +
        `at frame ${moved.frame} it moved: ${moved.changes.slice(0, 8).join('; ')}` +
        (moved.changes.length > 8 ? `; and ${moved.changes.length - 8} more` : ''),
    );
  return now;
}
const sized = (box) =>
  `${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)} at ${Math.round(box.left)},${Math.round(box.top)}`;

/**
 * Once settled: the buttons matched by `selector` that reach outside the room
 * below the banners or the window (unless `placed` is false) or are under
 * 44 px on a side, and the `names` not among them; and the smallest side.
 */
async function buttonFaults(selector, names, { placed = true } = {}) {
  const measured = await stable('buttons', { selector, names });
  if (measured === null) return { faults: ['(no banner)'], smallest: 0 };
  const { room, buttons, missing } = measured;
  const sides = buttons.map(({ box }) => Math.min(box.right - box.left, box.bottom - box.top));
  const faults = buttons.flatMap(({ name, box }, i) => {
    const at = `${name.slice(0, 30)} at y ${Math.round(box.top)}-${Math.round(box.bottom)}`;
    const outside =
      box.top < room.top || box.bottom > room.bottom || box.left < 0 || box.right > room.width;
    return [
      ...(placed && outside ? [`${at}: outside`] : []),
      ...(Math.round(sides[i]) < MIN_TAP_SIDE ? [`${at}: ${sized(box)}`] : []),
    ];
  });
  return {
    faults: [...faults, ...missing.map((name) => `${name}: not found`)],
    smallest: Math.round(Math.min(...sides)),
  };
}

const overlaps = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

/**
 * Once home's first scroll has settled: the quest card and the buttons
 * `names` that reach outside the window or under a banner; where they lie
 * goes to the test's diagnostics.
 */
async function homeCardFaults(t, names) {
  const measured = await stable('homeCards', { names });
  if (measured === null) return ['(no home)'];
  const { banners, window: view, shown, missing } = measured;
  const spans = shown.map(
    ({ name, box }) => `${name} y ${Math.round(box.top)}-${Math.round(box.bottom)}`,
  );
  t.diagnostic(
    `home: ${spans.join(', ')}; banners down to y ${Math.round(Math.max(0, ...banners.map((b) => b.bottom)))}`,
  );
  return [
    ...shown.flatMap(({ name, box }) => {
      const at = `${name} at ${sized(box)}`;
      const outside =
        box.top < 0 || box.left < 0 || box.bottom > view.height || box.right > view.width;
      return [
        ...(outside ? [`${at}: outside the window`] : []),
        ...banners.filter((banner) => overlaps(banner, box)).map((b) => `${at}: under ${sized(b)}`),
      ];
    }),
    ...missing.map((name) => `${name}: not found`),
  ];
}

const REWARD = 'Nhận 🪙 20';

const inLesson = async (what, names) =>
  assert.deepEqual(
    (await buttonFaults('[data-screen-area] button', ['Thoát bài', ...names])).faults,
    [],
    what,
  );

// Home's side bar, every item of it.
const SIDE_BAR = [
  'Học',
  'Mẹo học',
  'Câu chuyện',
  'Mini-game',
  'Cửa hàng',
  'Thành tích',
  'Phụ huynh',
  'Cài đặt',
];
// The summary's buttons, the next lesson open after three stars.
const SUMMARY_BUTTONS = ['Về trang chủ', 'Bài tiếp theo ▶️'];
// The match item's cards and numbers.
const MATCH_BUTTONS = ITEM.pairs.flatMap((pair) => [
  pair.label.replaceAll('**', ''),
  rightNameOf(ITEM, pair.number),
]);

/**
 * Each banner line opened in turn over the lesson's item, from the keyboard
 * as from a tap: its text lies below the way out and the progress bar, which
 * show whole at its centre and corners, as every banner line does;
 * the lesson's buttons (`names`) and the text's own close stay in place; the
 * text reads at 4.5:1. A tap on the way out then closes the text and no more.
 */
async function openedBannersLeaveTheWayOut(t, state, names) {
  const lines = page.getByRole('alert').locator('button[aria-expanded]');
  const exit = page.getByRole('button', { name: 'Thoát bài' });
  const textOf = async (line) => page.locator(`#${await line.getAttribute('aria-controls')}`);
  await lines.first().focus();
  await page.keyboard.press('Enter');
  assert.equal(await lines.first().getAttribute('aria-expanded'), 'true');
  const firstText = await textOf(lines.first());
  assert.equal(await focusAwayFrom(firstText), null, 'the opened text takes the focus');
  assert.equal(await firstText.getAttribute('role'), 'dialog');
  await page.keyboard.press('Escape');
  assert.equal(await lines.first().getAttribute('aria-expanded'), 'false');
  assert.equal(await focusAwayFrom(lines.first()), null, 'the focus back on its line');

  const count = await lines.count();
  assert.equal(count, state.both ? 2 : 1, 'a line for each banner');
  for (let i = 0; i < count; i += 1) {
    const line = lines.nth(i);
    await line.click();
    const text = await textOf(line);
    const opened = await stable('opened', { id: await text.getAttribute('id') });
    t.diagnostic(
      `banner ${i + 1} of ${count} open: text ${sized(opened.text)}; Thoát bài ${sized(opened.exit)}`,
    );
    assert.deepEqual(
      { exitMissed: opened.exitMissed, linesMissed: opened.linesMissed },
      { exitMissed: [], linesMissed: [] },
    );
    assert.ok(
      opened.text.top >= Math.max(opened.exit.bottom, opened.bar.bottom),
      'below the top bar',
    );
    assert.ok(opened.text.bottom <= state.height, 'in the window');
    await inLesson('the item under an opened banner', [...names, 'Đóng']);
    const contrasts = await textContrasts(text.locator('p, p *'));
    assert.deepEqual(
      contrasts.filter((m) => m.ratio < 4.5),
      [],
    );
    if (shots)
      await page.screenshot({
        path: path.join(shots, `chromium-banner-open-${i + 1}-${state.width}x${state.height}.png`),
      });

    // A tap on the way out, inert under the text.
    const way = await exit.boundingBox();
    await page.mouse.click(way.x + way.width / 2, way.y + way.height / 2);
    await text.waitFor({ state: 'detached' });
    assert.equal(await line.getAttribute('aria-expanded'), 'false');
    assert.equal(await focusAwayFrom(line), null, 'the focus back on its line');
    assert.ok(await exit.isVisible(), 'still in the lesson');
  }
}

test('the full banner and the lesson titles, held or not, read at 4.5:1', async (t) => {
  await page.setViewportSize({ width: 1200, height: 800 });
  await faultBanner().waitFor();
  const titles = page.locator('[data-lesson-id] + span');
  const unheld = page.locator('[data-lesson-id][data-available="false"] + span');
  // The map marks a lesson no pack holds once it has asked the packs.
  await unheld.first().waitFor();
  const measured = [
    ...(await textContrasts(faultBanner())),
    ...(await textContrasts(titles)),
    ...(await textContrasts(unheld)),
  ];
  const lowest = Math.min(...measured.map((m) => m.ratio));
  t.diagnostic(`lowest contrast: ${lowest.toFixed(2)}:1 among ${measured.length} texts`);
  assert.deepEqual(
    measured.filter((m) => m.ratio < 4.5),
    [],
  );
});

/** Home at `state`'s size, under its banners. */
async function homeUnder(state) {
  await page.setViewportSize(state);
  await page.evaluate(
    ([key, text, both]) => (both ? localStorage.setItem(key, text) : localStorage.removeItem(key)),
    [...LATER_RECORD, state.both],
  );
  await page.reload();
  await waitForHome(page);
  await page
    .getByRole('alert')
    .nth(state.both ? 1 : 0)
    .waitFor();
}

for (const state of STATES) {
  const name = `${state.width}x${state.height}`;
  test(`${name}, ${state.banners}: home and every step of a lesson keep their buttons in the window, 44 px or more; an opened banner leaves the way out`, async (t) => {
    await homeUnder(state);
    assert.deepEqual((await buttonFaults('aside button', SIDE_BAR)).faults, [], 'home side bar');
    const home = await buttonFaults('[data-screen-area] button', ['Phóng to', 'Lớp 1'], {
      placed: false,
    });
    assert.deepEqual(home.faults, [], 'home');
    t.diagnostic(`smallest button on home: ${home.smallest} px`);
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-home-banner-${name}.png`) });

    await page.locator('[data-lesson-id="1.1"]:enabled').click();
    const cards = page.getByTestId('match-card');
    await cards.last().waitFor();
    await inLesson('the item', MATCH_BUTTONS);
    await openedBannersLeaveTheWayOut(t, state, MATCH_BUTTONS);

    // A wrong match: the feedback comes in at the bottom.
    const numberOf = (text) =>
      ITEM.pairs.find((p) => (p.label ?? '').replaceAll('**', '') === text.trim())?.number;
    await cards.nth(0).click();
    await rightButtonOf(page, ITEM, numberOf(await cards.nth(1).textContent())).click();
    await expectWrong(page);
    await inLesson('the item after a wrong try', MATCH_BUTTONS);
    const scale = await page
      .getByTestId('short-screen-fit')
      .evaluate((fit) => fit.style.transform || 'none');
    t.diagnostic(`the item drawn at ${scale}`);
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-lesson-banner-${name}.png`) });
    for (let i = 0; i < ITEM.pairs.length; i += 1) {
      await cards.nth(i).click();
      await rightButtonOf(page, ITEM, numberOf(await cards.nth(i).textContent())).click();
    }

    const onward = page.getByRole('button', { name: 'Tiếp tục →' });
    await page.getByRole('img', { name: EXPLORE.noi_dung.visual }).waitFor();
    await inLesson('the explore step', ['Tiếp tục →']);
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-explore-banner-${name}.png`) });
    await onward.click();
    await page.getByTestId('explore-placeholder').waitFor();
    await inLesson('the explore step of a long text', ['Tiếp tục →']);
    await onward.click();

    await page.locator('section [data-value="3"]').waitFor();
    await inLesson('the test item', ['3']);
    await page.locator('section [data-value="3"]').click();

    await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
    await page.getByRole('img', { name: '3 sao' }).or(page.getByLabel('3 sao')).waitFor();
    assert.deepEqual(
      (await buttonFaults('[data-screen-area] button', SUMMARY_BUTTONS)).faults,
      [],
      'the summary',
    );
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-summary-banner-${name}.png`) });
    await page.getByRole('button', { name: 'Về trang chủ' }).click();
    await waitForHome(page);
    assert.deepEqual(await homeCardFaults(t, [REWARD]), [], 'home after the lesson: its reward');
  });
}

test('900x640 after a lesson, under one banner or two: the quest, its reward and "Ôn lại ngay" in the window, clear of the banners', async (t) => {
  // Lesson 1.1 played today at half marks: the reward waits, the review offers it again.
  await seedProgress(
    page,
    {
      tutorialShown: true,
      lastPlayedDate: await pageToday(page),
      lessons: { 1.1: { completed: true, bestScore: 0.5, stars: 1 } },
    },
    '1.2',
  );
  for (const both of [false, true]) {
    await homeUnder({ width: 900, height: 640, both });
    assert.deepEqual(
      await homeCardFaults(t, [REWARD, 'Ôn lại ngay']),
      [],
      both ? 'under both banners' : 'under the one',
    );
    if (shots)
      await page.screenshot({
        path: path.join(shots, `chromium-home-after-lesson-${both ? 2 : 1}-banners-900x640.png`),
      });
  }
});

test('900x640, both banners, home: the mascot zoom and an opened banner text are dialogs that take the focus and give it back', async () => {
  await homeUnder({ width: 900, height: 640, both: true });
  const zoomButton = page.getByRole('button', { name: 'Phóng to' });
  const zoom = page.getByRole('dialog', { name: 'Linh vật của bé' });
  await zoomButton.click();
  await zoom.waitFor();
  assert.equal(await zoom.getAttribute('aria-modal'), 'true');
  assert.ok(await zoom.evaluate((dialog) => dialog.contains(document.activeElement)));
  if (shots) await page.screenshot({ path: path.join(shots, 'chromium-mascot-zoom-900x640.png') });
  await page.keyboard.press('Escape');
  await zoom.waitFor({ state: 'detached' });
  assert.equal(await focusAwayFrom(zoomButton), null, 'the focus back on "Phóng to"');

  const [fault, release] = [0, 1].map((i) =>
    page.getByRole('alert').locator('button[aria-expanded]').nth(i),
  );
  // Each opened text is named for what it says.
  const textOf = (line) =>
    page.getByRole('dialog', {
      name:
        line === fault
          ? 'Thông báo về việc lưu tiến độ học của bé'
          : 'Thông báo về dữ liệu của phiên bản mới hơn',
    });
  const opens = async (line) => {
    const text = textOf(line);
    await text.waitFor();
    assert.equal(await text.getAttribute('id'), await line.getAttribute('aria-controls'));
    assert.equal(await focusAwayFrom(text), null, 'the focus on the opened text');
    // Read whole: described by the banner's own words.
    const words = await text.evaluate(
      (dialog) => document.getElementById(dialog.getAttribute('aria-describedby'))?.textContent,
    );
    assert.equal(words, await line.textContent());
  };
  const closes = async (line) => {
    await textOf(line).waitFor({ state: 'detached' });
    assert.equal(await focusAwayFrom(line), null, 'the focus back on its line');
  };
  await fault.click();
  await opens(fault);
  await textOf(fault).getByRole('button', { name: 'Đóng' }).click();
  await closes(fault);
  // The other line pressed while a text is open: its own text, and back to it.
  await fault.click();
  await opens(fault);
  await release.click();
  await opens(release);
  await page.keyboard.press('Escape');
  await closes(release);
});

/**
 * Once `figure` shows no picture of `look` and every picture it shows has
 * loaded: their paths, and "🙂" when it stands there.
 */
const mascotShown = (figure, look) =>
  figure.evaluate(
    (element, look) =>
      new Promise((resolve) => {
        const check = () => {
          const pictures = [...element.querySelectorAll('img')];
          if (pictures.some((img) => img.src.includes(look) || !img.complete))
            return requestAnimationFrame(check);
          resolve([
            ...pictures.map(
              (img) => new URL(img.src).pathname + (img.naturalWidth > 0 ? '' : ' (broken)'),
            ),
            ...(element.textContent.includes('🙂') ? ['🙂'] : []),
          ]);
        };
        check();
      }),
    look,
  );

test('900x640, a look the packs lack equipped: the plain mascot on home and in the zoom, the look kept', async () => {
  // A look no pack's shop holds, as a pack update that drops an item leaves it.
  const look = 'ao-choang-bay';
  const mascot = '/assets/mascot.png';
  // The content's mascot picture is known before the look is put on.
  await page.getByTestId('mascot-figure').locator(`img[src$="${mascot}"]`).waitFor();
  const key = await page.evaluate(
    () =>
      `profile:${JSON.parse(localStorage.getItem('quillamo-profiles-raw')).activeProfileId}:quillamo-lop1-inventory`,
  );
  const equipped = { look, background: null, pet: null };
  await page.evaluate(
    ([key, record]) => localStorage.setItem(key, record),
    [key, JSON.stringify({ state: { ownedItemIds: [look], equipped }, version: 0 })],
  );
  await homeUnder({ width: 900, height: 640, both: false });
  assert.deepEqual(await mascotShown(page.getByTestId('mascot-figure'), look), [mascot], 'home');
  await page.getByRole('button', { name: 'Phóng to' }).click();
  const zoom = page.getByRole('dialog', { name: 'Linh vật của bé' });
  assert.deepEqual(await mascotShown(zoom.getByTestId('mascot-figure'), look), [mascot], 'zoom');
  if (shots)
    await page.screenshot({ path: path.join(shots, 'chromium-mascot-look-missing-900x640.png') });
  await page.keyboard.press('Escape');
  await zoom.waitFor({ state: 'detached' });
  const kept = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)).state, key);
  assert.deepEqual(kept.equipped, equipped, 'the look stays equipped');
  await page.evaluate((key) => localStorage.removeItem(key), key);
});
