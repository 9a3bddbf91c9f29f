// The real window with a learner whose grade 1 is complete and whose profile
// picture lies in the application-data folder: a first run of the window
// stores that learner in local storage (the probe's page script), the next
// run opens on the grade-1 certificate. The GTK save dialog is answered with
// xdotool, as a person would: type the path, press Return.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { appIdentifier, buildDir } from '../e2e/drivers/host.mjs';
import { curriculum, samplePacks } from '../e2e/drivers/learnerHarness.mjs';
import { solidPng } from '../e2e/support/pictures.mjs';

export const AVATAR_COLOUR = '#1f6fd0';
const PROFILE_ID = 'p-desktop';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

/** Polls `probe` every `ms` until it answers something truthy, or fails after `limit` ms. */
export async function until(probe, what, { ms = 100, limit = 30000 } = {}) {
  for (const deadline = Date.now() + limit; ; await sleep(ms)) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
  }
}

/**
 * Starts the window (with the program's `args`) and the probe writing to
 * `<work>/probe-<name>.json`; `report()` waits for the probe's report,
 * `windowId()` for the window.
 */
export function launchWindow(work, name, env, args = []) {
  const file = path.join(work, `probe-${name}.json`);
  const child = spawn(path.join(buildDir, 'quillamo'), args, {
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(work, 'data'),
      ZEB_PACKS_DIR: samplePacks,
      QUILLAMO_DESKTOP_PROBE: file,
      // No session bus under Xvfb: the file dialog's settings stay in memory
      // instead of failing, slowly, to reach dconf.
      GSETTINGS_BACKEND: 'memory',
      ...env,
    },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    pid: child.pid,
    exited,
    async report() {
      await until(() => existsSync(file) || child.exitCode !== null, 'the probe report');
      return JSON.parse(readFileSync(file, 'utf8'));
    },
    windowId: () =>
      until(() => {
        if (child.exitCode !== null) throw new Error(`the window ended (${child.exitCode})`);
        return spawnSync('xdotool', [
          'search',
          '--all',
          '--onlyvisible',
          '--pid',
          child.pid,
          '--name',
          '^Quillamo Tiểu Học$',
        ])
          .stdout.toString()
          .split('\n')[0];
      }, 'the window'),
    async close() {
      if (child.exitCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

/** The page script of the first run: the learner with the picture and a completed grade 1. */
function seedScript(avatarPath) {
  const lessons = Object.fromEntries(
    curriculum['1']
      .flatMap((topic) => topic.lessons)
      .map((lesson) => [lesson.id, { completed: true, bestScore: 1, stars: 3 }]),
  );
  const registry = {
    profiles: [
      {
        id: PROFILE_ID,
        name: 'Bé Na',
        avatar: `asset://localhost/${encodeURIComponent(avatarPath)}?v=1`,
        createdAt: '2026-01-01',
      },
    ],
    activeProfileId: PROFILE_ID,
  };
  const progress = {
    state: { releaseInitialized: true, certificateSyncInitialized: true, lessons },
    version: 0,
  };
  return `
    localStorage.setItem('quillamo-profiles-raw', ${JSON.stringify(JSON.stringify(registry))});
    localStorage.setItem('profile:${PROFILE_ID}:quillamo-lop1-progress',
      ${JSON.stringify(JSON.stringify(progress))});
    return 'seeded';`;
}

/**
 * Prepares `work` (data folder, profile picture, stored learner) and opens the
 * window on the certificate, its profile picture drawn. `close()` ends it.
 */
export async function openCertificateWindow(work) {
  const avatarDir = path.join(work, 'data', appIdentifier, 'user-content', 'avatar');
  mkdirSync(avatarDir, { recursive: true });
  const avatar = path.join(avatarDir, `${PROFILE_ID}.png`);
  solidPng(avatar, AVATAR_COLOUR);
  const script = path.join(work, 'seed.js');
  writeFileSync(script, seedScript(avatar));

  const seeding = launchWindow(work, 'seed', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const seeded = await seeding.report();
  await seeding.exited;
  if (seeded.scenario !== 'seeded') throw new Error(`seeding failed: ${JSON.stringify(seeded)}`);

  const shown = launchWindow(work, 'certificate', { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000' });
  await shown.report();
  const id = await shown.windowId();
  xdotool('windowsize', '--sync', id, 1200, 800);
  const shot = path.join(work, 'window.png');
  await until(() => {
    execFileSync('import', ['-window', id, shot]);
    return avatarPixels(shot) > 4000;
  }, 'the profile picture on the certificate');
  return { id, pid: shown.pid, close: shown.close };
}

/**
 * How many pixels of the picture have the profile picture's colour: the
 * certificate's large circle holds about 7,000 of them, the sidebar's dimmed
 * picture none.
 */
function avatarPixels(file) {
  const count = execFileSync(
    'convert',
    [
      file,
      '-fuzz',
      '4%',
      '-fill',
      'black',
      '+opaque',
      AVATAR_COLOUR,
      '-fill',
      'white',
      '-opaque',
      AVATAR_COLOUR,
      '-format',
      '%[fx:mean*w*h]',
      'info:',
    ],
    { encoding: 'utf8' },
  );
  return Number(count);
}

/** The GTK dialog that the window `{ id, pid }` opened: its other visible window. */
export const waitForDialog = (window) =>
  until(
    () =>
      spawnSync('xdotool', ['search', '--onlyvisible', '--pid', window.pid])
        .stdout.toString()
        .split('\n')
        .find((id) => id && id !== window.id),
    'the file dialog',
    { ms: 50 },
  );

/**
 * Types `file` into the open save dialog and presses Return; answers the
 * milliseconds from that key to the written file, once it holds `size` bytes
 * (or, without `size`, once it stops growing).
 */
export async function answerSaveDialog(dialog, file, size) {
  xdotool('windowfocus', '--sync', dialog);
  xdotool('key', '--clearmodifiers', 'ctrl+a');
  xdotool('type', '--delay', 20, file);
  const pressed = performance.now();
  xdotool('key', 'Return');
  let last = -1;
  await until(
    () => {
      const now = existsSync(file) ? statSync(file).size : -1;
      const done = size === undefined ? now > 0 && now === last : now === size;
      last = now;
      return done;
    },
    `${file} to be written`,
    { ms: 2 },
  );
  return performance.now() - pressed;
}

/** Presses Return in the window: the certificate's focused "📥 Tải về". */
export function pressSave(window) {
  xdotool('windowfocus', '--sync', window.id);
  xdotool('key', 'Return');
}
