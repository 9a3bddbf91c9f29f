// The real desktop window (under Xvfb) with the sample packs preloaded opens
// the first lesson of the map from the keyboard, through the welcome card; a
// screenshot lands in the build folder. That lesson here holds the document of
// the grade-4 lesson on acute, obtuse and straight angles, so the window's web
// engine draws the angle figures. The window cannot be asked where its
// buttons are, so Chromium, on the same page through `quillamo --serve`,
// counts the presses of Tab that reach them, and xdotool presses them.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" node --test tests/desktop/lesson.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir, startHost } from '../e2e/host.mjs';
import { sampleLesson, samplePacksWithGrade1, waitForHome } from '../e2e/learnerHarness.mjs';
import { pixel } from '../e2e/pictures.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-lesson-'));
const packs = await samplePacksWithGrade1({
  'lessons/1.1.json': JSON.stringify({ ...sampleLesson('g4-2.2'), lesson_id: '1.1' }),
});
after(async () => {
  rmSync(work, { recursive: true, force: true });
  await packs.remove();
});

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

/**
 * How many presses of Tab reach the first lesson of the map on home, and then
 * the welcome card's button, in Chromium on the same page through
 * `quillamo --serve`; also the lesson screen's background colour.
 */
async function keyboardPath() {
  const host = await startHost({ packsDir: packs.dir });
  try {
    const { page } = await host.openPage();
    await waitForHome(page);
    const tabsTo = async (locator) => {
      for (let presses = 1; presses <= 40; presses++) {
        await page.keyboard.press('Tab');
        if (await locator.evaluate((element) => element === document.activeElement)) {
          return presses;
        }
      }
      throw new Error('not reached with Tab');
    };
    const toLesson = await tabsTo(page.locator('[data-lesson-id="1.1"]'));
    await page.keyboard.press('Enter');
    const toStart = await tabsTo(page.getByRole('button', { name: 'Bắt đầu học nhé!' }));
    await page.keyboard.press('Enter');
    const main = page.locator('main');
    await main.getByRole('button', { name: 'Thoát bài' }).waitFor();
    const background = await main.evaluate((m) =>
      getComputedStyle(m).backgroundColor.match(/\d+/g).slice(0, 3).map(Number),
    );
    return { toLesson, toStart, background };
  } finally {
    await host.stop();
  }
}

/** Presses Tab `count` times, then Enter, in the focused window. */
const tabThenEnter = (count) =>
  xdotool('key', '--delay', 60, ...Array.from({ length: count }, () => 'Tab'), 'Return');

test(
  'the window opens the first lesson from the map and keeps a screenshot',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    const shell = await openWindow();
    try {
      const keys = await keyboardPath();
      // A spot low in the sidebar: white on home, dimmed under the welcome
      // card, the lesson screen's ground once the lesson shows.
      const spot = [Math.round(shell.width / 10), shell.height - 40];
      await waitForPixel(shell.id, spot, (rgb) => rgb.every((c) => c === 255), 'home');

      xdotool('windowfocus', '--sync', shell.id);
      tabThenEnter(keys.toLesson);
      await waitForPixel(shell.id, spot, (rgb) => rgb.every((c) => c < 200), 'welcome');
      tabThenEnter(keys.toStart);
      const same = (rgb) => rgb.every((c, i) => c === keys.background[i]);
      await waitForPixel(shell.id, spot, same, 'lesson');

      const screenshot = path.join(buildDir, 'desktop-lesson.png');
      rmSync(screenshot, { force: true });
      execFileSync('import', ['-window', 'root', screenshot]);
      assert.ok(existsSync(screenshot));
    } finally {
      await shell.close();
    }
  },
);
