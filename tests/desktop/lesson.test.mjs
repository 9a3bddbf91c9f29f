// The real desktop window (under Xvfb) with the sample packs preloaded opens
// the clock lesson 9.1 from the map with the keyboard; a screenshot of its
// first item, the clock drawn by the web view, lands in the build folder. A
// first run of the window stores a learner who has finished the lesson before
// it, so it is open (and the first lesson's welcome card no longer shows).
// The window cannot be asked where its buttons are, so Chromium, on the same
// page through `quillamo --serve`, counts the presses of Tab that reach them,
// and xdotool presses them.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" node --test tests/desktop/lesson.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir, startHost } from '../e2e/host.mjs';
import { samplePacks, seedProgress, waitForHome } from '../e2e/learnerHarness.mjs';
import { pixel } from '../e2e/pictures.mjs';
import { launchWindow } from './certificateWindow.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-lesson-'));
after(() => rmSync(work, { recursive: true, force: true }));

const LESSON = '9.1';
// The lesson before it on the map, finished: lesson 9.1 is open.
const FINISHED = { 8.5: { completed: true, bestScore: 1, stars: 3 } };

/** A first run of the window stores a learner who has finished the lesson before 9.1. */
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
      ZEB_PACKS_DIR: samplePacks,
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

/**
 * How many presses of Tab reach lesson 9.1 on home's map, in Chromium on the same page through
 * `quillamo --serve` at the window's size; also the lesson screen's background
 * colour and where the hub of the first item's clock lies.
 */
async function keyboardPath(viewport) {
  const host = await startHost({ packsDir: samplePacks });
  try {
    const { page } = await host.openPage();
    await page.setViewportSize(viewport);
    await waitForHome(page);
    await seedProgress(page, { lessons: FINISHED }, LESSON);
    const tabsTo = async (locator) => {
      for (let presses = 1; presses <= 40; presses++) {
        await page.keyboard.press('Tab');
        if (await locator.evaluate((element) => element === document.activeElement)) {
          return presses;
        }
      }
      throw new Error('not reached with Tab');
    };
    const toLesson = await tabsTo(page.locator(`[data-lesson-id="${LESSON}"]`));
    await page.keyboard.press('Enter');
    const main = page.locator('main');
    await main.getByRole('button', { name: 'Thoát bài' }).waitFor();
    const background = await main.evaluate((m) =>
      getComputedStyle(m).backgroundColor.match(/\d+/g).slice(0, 3).map(Number),
    );
    const clock = await page.getByTestId('analog-clock').boundingBox();
    const hub = [Math.round(clock.x + clock.width / 2), Math.round(clock.y + clock.height / 2)];
    return { toLesson, background, hub };
  } finally {
    await host.stop();
  }
}

/** Presses Tab `count` times, then Enter, in the focused window. */
const tabThenEnter = (count) =>
  xdotool('key', '--delay', 60, ...Array.from({ length: count }, () => 'Tab'), 'Return');

test(
  'the window opens the clock lesson from the map and keeps a screenshot',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    await seedWindow();
    const shell = await openWindow();
    try {
      const keys = await keyboardPath({ width: shell.width, height: shell.height });
      // A spot low in the sidebar: white on home, the lesson screen's ground
      // once the lesson shows.
      const spot = [Math.round(shell.width / 10), shell.height - 40];
      await waitForPixel(shell.id, spot, (rgb) => rgb.every((c) => c === 255), 'home');

      xdotool('windowfocus', '--sync', shell.id);
      tabThenEnter(keys.toLesson);
      const same = (rgb) => rgb.every((c, i) => c === keys.background[i]);
      await waitForPixel(shell.id, spot, same, 'lesson');
      // The first item drawn: the ink hub in the middle of its clock.
      const ink = [43, 39, 64];
      const near = (rgb) => rgb.every((c, i) => Math.abs(c - ink[i]) < 40);
      await waitForPixel(shell.id, keys.hub, near, 'clock');

      const screenshot = path.join(buildDir, 'desktop-lesson.png');
      rmSync(screenshot, { force: true });
      execFileSync('import', ['-window', 'root', screenshot]);
      assert.ok(existsSync(screenshot));
    } finally {
      await shell.close();
    }
  },
);
