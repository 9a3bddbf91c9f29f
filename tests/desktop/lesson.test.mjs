// The real desktop window (under Xvfb) with the sample packs preloaded opens
// lesson 2.3 from the map with the keyboard, leaves it, and opens lesson 1.1;
// here both hold the grade-5 review of geometry and measures, 2.3 opening on
// its clock and 1.1 on its first angle; a screenshot of each first item, drawn
// by the web view, lands in the build folder. A first run of the window stores a
// learner who has finished the lesson before 2.3, so it is open (and the
// first lesson's welcome card no longer shows).
// xdotool presses the keys; a beacon the page draws in the window's corner
// shows each press of Tab arriving and which of the controls sought holds the
// focus, so the test presses Tab until the window shows the control focused,
// however busy the machine. Chromium, on the same page through
// `quillamo --serve` at the window's size, tells where the first items draw.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/lesson.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir, startHost } from '../e2e/drivers/host.mjs';
import {
  sampleLesson,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../e2e/drivers/learnerHarness.mjs';
import { launchWindow, seedLearner, until, xdotool } from './window.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-lesson-'));

const CLOCKS = '2.3';
// The lesson before it on the map, finished: lesson 2.3 is open.
const FINISHED = { 2.2: { completed: true, bestScore: 1, stars: 3 } };
const ANGLES = '1.1';
const REVIEW = sampleLesson('g5-1.8');
const [warmUp] = REVIEW.cac_buoc;
const firstAngle = REVIEW.cac_buoc
  .flatMap((step) => step.items ?? [])
  .find((item) => item.type === 'goc');
const packs = await samplePacksWith('g1', {
  [`lessons/${CLOCKS}.json`]: JSON.stringify({ ...REVIEW, lesson_id: CLOCKS }),
  [`lessons/${ANGLES}.json`]: JSON.stringify({
    ...REVIEW,
    lesson_id: ANGLES,
    cac_buoc: [{ ...warmUp, items: [firstAngle] }, ...REVIEW.cac_buoc],
  }),
});
after(async () => {
  rmSync(work, { recursive: true, force: true });
  await packs.remove();
});

/** A first run of the window stores a learner who has finished the lesson before 2.3. */
const seedWindow = () =>
  seedLearner(work, {
    'quillamo-profiles-raw': {
      profiles: [{ id: 'p-desktop', name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
      activeProfileId: 'p-desktop',
    },
    'profile:p-desktop:quillamo-lop1-progress': {
      state: { releaseInitialized: true, lessons: FINISHED },
      version: 0,
    },
  });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The colours of the window's pixels in the `width` x `height` box at `x`, `y`, row by row. */
function windowPixels(windowId, [x, y], width = 1, height = 1) {
  const text = execFileSync(
    'import',
    [
      '-window',
      windowId,
      '-crop',
      `${width}x${height}+${x}+${y}`,
      '+repage',
      '-depth',
      '8',
      'txt:-',
    ],
    { encoding: 'utf8' },
  );
  return [...text.matchAll(/^\d+,\d+: \((\d+),(\d+),(\d+)/gm)].map((m) =>
    m.slice(1, 4).map(Number),
  );
}

/** Reads the pixel at `spot` of the window until it passes `test`. */
async function waitForPixel(windowId, spot, test, name) {
  for (const deadline = Date.now() + 60000; ; await sleep(200)) {
    const [rgb] = windowPixels(windowId, spot);
    if (test(rgb)) return;
    if (Date.now() > deadline) assert.fail(`${name}: the pixel stayed ${rgb}`);
  }
}

/** Opens the window, waits for the probe's report, and hands back the window's id and size. */
async function openWindow() {
  const window = launchWindow(work, 'lesson', {
    ZEB_PACKS_DIR: packs.dir,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: beaconScript(),
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  try {
    await window.report();
    const id = await window.windowId();
    const geometry = xdotool('getwindowgeometry', '--shell', id);
    const size = (name) => Number(new RegExp(`^${name}=(\\d+)$`, 'm').exec(geometry)[1]);
    return { id, width: size('WIDTH'), height: size('HEIGHT'), close: window.close };
  } catch (error) {
    await window.close();
    throw error;
  }
}

/** The middle of the element `locator` finds, in whole pixels. */
async function middleOf(locator) {
  const box = await locator.boundingBox();
  return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
}

// The controls the test opens, each with the colour the beacon shows while it holds the focus.
const CONTROLS = {
  clocks: [`[data-lesson-id="${CLOCKS}"]`, [255, 0, 255]],
  leave: ['button[aria-label="Thoát bài"]', [0, 255, 255]],
  angles: [`[data-lesson-id="${ANGLES}"]`, [255, 255, 0]],
};
// The beacon's two halves, 6 px square each, in the window's top-left corner.
const TICK_SPOT = [2, 2];
const HELD_SPOT = [8, 2];

/**
 * The scenario the probe runs in the window's page: the beacon, whose left
 * half changes colour at each press of Tab the page receives and whose right
 * half shows the colour of the control in CONTROLS holding the focus (grey:
 * none). It repaints in the frame after the press, once the focus has moved.
 */
function beaconScript() {
  const script = path.join(work, 'beacon.js');
  writeFileSync(
    script,
    `const controls = ${JSON.stringify(Object.values(CONTROLS))};
     const ticks = ['rgb(255,0,0)', 'rgb(0,160,0)', 'rgb(0,0,255)'];
     const beacon = document.createElement('div');
     beacon.style.cssText = 'position:fixed;left:0;top:0;z-index:2147483647;display:flex;pointer-events:none';
     const [tick, held] = [0, 1].map(() => {
       const half = document.createElement('div');
       half.style.cssText = 'width:6px;height:6px';
       beacon.append(half);
       return half;
     });
     document.body.append(beacon);
     let presses = 0;
     const paint = () => {
       tick.style.background = ticks[presses % ticks.length];
       const focused = controls.find(([selector]) => document.activeElement?.matches(selector));
       held.style.background = focused ? 'rgb(' + focused[1].join(',') + ')' : 'rgb(128,128,128)';
     };
     paint();
     document.addEventListener('keydown', (event) => {
       if (event.key !== 'Tab') return;
       presses += 1;
       requestAnimationFrame(paint);
     }, true);
     return 'beacon';`,
  );
  return script;
}

/** The beacon's two colours as the window shows them now. */
function readBeacon(windowId) {
  // One row from the tick's spot to the held control's spot.
  const row = windowPixels(windowId, TICK_SPOT, HELD_SPOT[0] - TICK_SPOT[0] + 1);
  return { tick: row[0].join(), held: row.at(-1).join() };
}

/**
 * Presses Tab in the focused window, one press at a time and each time until
 * the beacon shows it arrived, until the beacon shows `control` focused; then
 * presses Return.
 */
async function focusAndOpen(windowId, [, colour], name) {
  const wanted = colour.join();
  for (let presses = 0; ; presses++) {
    const shown = readBeacon(windowId);
    if (shown.held === wanted) break;
    assert.ok(presses < 80, `${name}: not reached with Tab`);
    xdotool('key', 'Tab');
    await until(() => readBeacon(windowId).tick !== shown.tick, `${name}: press ${presses + 1}`, {
      ms: 50,
      limit: 60000,
    });
  }
  xdotool('key', 'Return');
}

/**
 * In Chromium, on the same page through `quillamo --serve` at the window's
 * size: the lesson screen's background colour, where the hub of the first
 * clock lies and where the vertex of the first angle lies, with its colour.
 */
async function firstItems(viewport) {
  const host = await startHost({ packsDir: packs.dir });
  try {
    const { page } = await host.openPage();
    await page.setViewportSize(viewport);
    await waitForHome(page);
    await seedProgress(page, { lessons: FINISHED }, CLOCKS);
    const main = page.locator('main');
    const leave = main.locator(CONTROLS.leave[0]);

    await page.locator(CONTROLS.clocks[0]).click();
    await leave.waitFor();
    const background = await main.evaluate((m) =>
      getComputedStyle(m).backgroundColor.match(/\d+/g).slice(0, 3).map(Number),
    );
    const hub = await middleOf(page.getByTestId('analog-clock'));

    await leave.click();
    await waitForHome(page, CLOCKS);
    await page.locator(CONTROLS.angles[0]).click();
    const dot = main.locator('section svg circle').first();
    await dot.waitFor();
    const vertex = await middleOf(dot);
    const dotColour = await dot.evaluate((c) =>
      getComputedStyle(c).fill.match(/\d+/g).slice(0, 3).map(Number),
    );
    return { background, hub, vertex, dotColour };
  } finally {
    await host.stop();
  }
}

const near = (colour) => (rgb) => rgb.every((c, i) => Math.abs(c - colour[i]) < 40);

/** Keeps a screenshot of the whole screen in the build folder. */
function keepScreenshot(name) {
  const screenshot = path.join(buildDir, name);
  rmSync(screenshot, { force: true });
  execFileSync('import', ['-window', 'root', screenshot]);
  assert.ok(existsSync(screenshot));
}

test(
  'the window opens the clock lesson and the angle lesson from the map and keeps screenshots',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    await seedWindow();
    const shell = await openWindow();
    try {
      const items = await firstItems({ width: shell.width, height: shell.height });
      // A spot low in the sidebar: white on home, the lesson screen's ground
      // once a lesson shows.
      const spot = [Math.round(shell.width / 10), shell.height - 40];
      const white = (rgb) => rgb.every((c) => c === 255);
      const lessonGround = (rgb) => rgb.every((c, i) => c === items.background[i]);
      await waitForPixel(shell.id, spot, white, 'home');

      xdotool('windowfocus', '--sync', shell.id);
      await focusAndOpen(shell.id, CONTROLS.clocks, 'clock lesson');
      await waitForPixel(shell.id, spot, lessonGround, 'lesson');
      // The first item drawn: the ink hub in the middle of its clock.
      await waitForPixel(shell.id, items.hub, near([43, 39, 64]), 'clock');
      keepScreenshot('desktop-lesson.png');

      await focusAndOpen(shell.id, CONTROLS.leave, 'leave');
      await waitForPixel(shell.id, spot, white, 'home-again');
      await focusAndOpen(shell.id, CONTROLS.angles, 'angle lesson');
      await waitForPixel(shell.id, spot, lessonGround, 'angle-lesson');
      // The first item drawn: the sun-coloured dot on the vertex of its angle.
      await waitForPixel(shell.id, items.vertex, near(items.dotColour), 'angle');
      keepScreenshot('desktop-lesson-angles.png');
    } finally {
      await shell.close();
    }
  },
);
