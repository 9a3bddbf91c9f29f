// The real desktop window (under Xvfb) with the sample packs preloaded opens
// the clock lesson 2.3 from the map with the keyboard, leaves it, and opens
// lesson 1.1, which here holds the document of the grade-4 lesson on acute,
// obtuse and straight angles; a screenshot of each first item, drawn by the
// web view, lands in the build folder. A first run of the window stores a
// learner who has finished the lesson before 2.3, so it is open (and the
// first lesson's welcome card no longer shows).
// The window cannot be asked where its buttons are, so Chromium, on the same
// page through `quillamo --serve`, counts the presses of Tab that reach them,
// and xdotool presses them.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/lesson.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir, startHost } from '../e2e/host.mjs';
import {
  sampleLesson,
  samplePacksWithGrade1,
  seedProgress,
  waitForHome,
} from '../e2e/learnerHarness.mjs';
import { pixel } from '../e2e/pictures.mjs';
import { launchWindow } from './certificateWindow.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-lesson-'));

const CLOCKS = '2.3';
// The lesson before it on the map, finished: lesson 2.3 is open.
const FINISHED = { 2.2: { completed: true, bestScore: 1, stars: 3 } };
const ANGLES = '1.1';
const packs = await samplePacksWithGrade1({
  [`lessons/${ANGLES}.json`]: JSON.stringify({ ...sampleLesson('g4-1.2'), lesson_id: ANGLES }),
});
after(async () => {
  rmSync(work, { recursive: true, force: true });
  await packs.remove();
});

/** A first run of the window stores a learner who has finished the lesson before 2.3. */
async function seedWindow() {
  const registry = {
    profiles: [{ id: 'p-desktop', name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: 'p-desktop',
  };
  const progress = { state: { releaseInitialized: true, lessons: FINISHED }, version: 0 };
  const script = path.join(work, 'seed.js');
  writeFileSync(
    script,
    `localStorage.setItem('quillamo-profiles-raw', ${JSON.stringify(JSON.stringify(registry))});
     localStorage.setItem('profile:p-desktop:quillamo-lop1-progress',
       ${JSON.stringify(JSON.stringify(progress))});
     return 'seeded';`,
  );
  const seeding = launchWindow(work, 'seed', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const report = await seeding.report();
  await seeding.exited;
  assert.equal(report.scenario, 'seeded', JSON.stringify(report));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

/** Takes shots of the window until the pixel at `spot` passes `test`; answers the last shot. */
async function waitForPixel(windowId, spot, test, name) {
  const shot = path.join(work, `${name}.png`);
  for (const deadline = Date.now() + 20000; ; await sleep(200)) {
    execFileSync('import', ['-window', windowId, shot]);
    const rgb = pixel(shot, ...spot);
    if (test(rgb)) return shot;
    if (Date.now() > deadline) assert.fail(`${name}: the pixel stayed ${rgb}`);
  }
}

/** Opens the window, waits for the probe's report, and hands back the window's id and size. */
async function openWindow() {
  const report = path.join(work, 'probe.json');
  const child = spawn(path.join(buildDir, 'quillamo'), [], {
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(work, 'data'),
      ZEB_PACKS_DIR: packs.dir,
      QUILLAMO_DESKTOP_PROBE: report,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '60000',
    },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  while (!existsSync(report) && child.exitCode === null) await sleep(100);
  assert.ok(existsSync(report), 'the probe reported');
  const id = xdotool('search', '--onlyvisible', '--pid', child.pid).split('\n')[0];
  const geometry = xdotool('getwindowgeometry', '--shell', id);
  const size = (name) => Number(new RegExp(`^${name}=(\\d+)$`, 'm').exec(geometry)[1]);
  return {
    id,
    width: size('WIDTH'),
    height: size('HEIGHT'),
    async close() {
      if (child.exitCode !== null) return;
      const exited = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    },
  };
}

/** The middle of the element `locator` finds, in whole pixels. */
async function middleOf(locator) {
  const box = await locator.boundingBox();
  return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
}

/**
 * In Chromium, on the same page through `quillamo --serve` at the window's
 * size: how many presses of Tab reach lesson 2.3 on home's map, then the
 * lesson's "Thoát bài", then lesson 1.1 back on home; also the lesson screen's
 * background colour, where the hub of the first clock lies and where the
 * vertex of the first angle lies, with its colour.
 */
async function keyboardPath(viewport) {
  const host = await startHost({ packsDir: packs.dir });
  try {
    const { page } = await host.openPage();
    await page.setViewportSize(viewport);
    await waitForHome(page);
    await seedProgress(page, { lessons: FINISHED }, CLOCKS);
    const tabsTo = async (locator) => {
      for (let presses = 1; presses <= 40; presses++) {
        await page.keyboard.press('Tab');
        if (await locator.evaluate((element) => element === document.activeElement)) {
          return presses;
        }
      }
      throw new Error('not reached with Tab');
    };
    const main = page.locator('main');
    const leave = main.getByRole('button', { name: 'Thoát bài' });

    const toClocks = await tabsTo(page.locator(`[data-lesson-id="${CLOCKS}"]`));
    await page.keyboard.press('Enter');
    await leave.waitFor();
    const background = await main.evaluate((m) =>
      getComputedStyle(m).backgroundColor.match(/\d+/g).slice(0, 3).map(Number),
    );
    const hub = await middleOf(page.getByTestId('analog-clock'));

    const toLeave = await tabsTo(leave);
    await page.keyboard.press('Enter');
    await waitForHome(page, CLOCKS);
    const toAngles = await tabsTo(page.locator(`[data-lesson-id="${ANGLES}"]`));
    await page.keyboard.press('Enter');
    const dot = main.locator('section svg circle').first();
    await dot.waitFor();
    const vertex = await middleOf(dot);
    const dotColour = await dot.evaluate((c) =>
      getComputedStyle(c).fill.match(/\d+/g).slice(0, 3).map(Number),
    );
    return { toClocks, toLeave, toAngles, background, hub, vertex, dotColour };
  } finally {
    await host.stop();
  }
}

/** Presses Tab `count` times, then Enter, in the focused window. */
const tabThenEnter = (count) =>
  xdotool('key', '--delay', 60, ...Array.from({ length: count }, () => 'Tab'), 'Return');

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
      const keys = await keyboardPath({ width: shell.width, height: shell.height });
      // A spot low in the sidebar: white on home, the lesson screen's ground
      // once a lesson shows.
      const spot = [Math.round(shell.width / 10), shell.height - 40];
      const white = (rgb) => rgb.every((c) => c === 255);
      const lessonGround = (rgb) => rgb.every((c, i) => c === keys.background[i]);
      await waitForPixel(shell.id, spot, white, 'home');

      xdotool('windowfocus', '--sync', shell.id);
      tabThenEnter(keys.toClocks);
      await waitForPixel(shell.id, spot, lessonGround, 'lesson');
      // The first item drawn: the ink hub in the middle of its clock.
      await waitForPixel(shell.id, keys.hub, near([43, 39, 64]), 'clock');
      keepScreenshot('desktop-lesson.png');

      tabThenEnter(keys.toLeave);
      await waitForPixel(shell.id, spot, white, 'home-again');
      tabThenEnter(keys.toAngles);
      await waitForPixel(shell.id, spot, lessonGround, 'angle-lesson');
      // The first item drawn: the sun-coloured dot on the vertex of its angle.
      await waitForPixel(shell.id, keys.vertex, near(keys.dotColour), 'angle');
      keepScreenshot('desktop-lesson-angles.png');
    } finally {
      await shell.close();
    }
  },
);
