// The real window with a learner whose grade 1 is complete and whose profile
// picture lies in the application-data folder: a first run of the window
// stores that learner in local storage (seedLearner), the next run opens on
// the grade-1 certificate. The GTK save dialog is answered with xdotool, as a
// person would: type the path, press Return.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { solidPng } from '../e2e/support/pictures.mjs';
import { launchWindow, seedLearner, until, windowsOf, xdotool } from './window.mjs';

export { launchWindow, until } from './window.mjs';

export const AVATAR_COLOUR = '#1f6fd0';
const PROFILE_ID = 'p-desktop';

/** The stored learner of the first run: the picture and a completed grade 1. */
function learnerRecords(avatarPath) {
  const lessons = Object.fromEntries(
    curriculum['1']
      .flatMap((topic) => topic.lessons)
      .map((lesson) => [lesson.id, { completed: true, bestScore: 1, stars: 3 }]),
  );
  return {
    'quillamo-profiles-raw': {
      profiles: [
        {
          id: PROFILE_ID,
          name: 'Bé Na',
          avatar: `asset://localhost/${encodeURIComponent(avatarPath)}?v=1`,
          createdAt: '2026-01-01',
        },
      ],
      activeProfileId: PROFILE_ID,
    },
    [`profile:${PROFILE_ID}:quillamo-lop1-progress`]: {
      state: { releaseInitialized: true, certificateSyncInitialized: true, lessons },
      version: 0,
    },
  };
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
  await seedLearner(work, learnerRecords(avatar));

  const shown = launchWindow(work, 'certificate', { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000' });
  try {
    await shown.report();
    const id = await shown.windowId();
    xdotool('windowsize', '--sync', id, 1200, 800);
    const shot = path.join(work, 'window.png');
    await shown.waitFor(() => {
      execFileSync('import', ['-window', id, shot]);
      return avatarPixels(shot) > 4000;
    }, 'the profile picture on the certificate');
    return { id, pid: shown.pid, close: shown.close };
  } catch (error) {
    await shown.close();
    throw error;
  }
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
  until(() => windowsOf(window.pid).find((id) => id !== window.id), 'the file dialog', {
    ms: 50,
  });

/**
 * Types the path `file` into the focused field of the GTK file dialog
 * `dialog` (the name field of a save dialog), as a person would.
 */
export function typeIntoDialog(dialog, file) {
  xdotool('windowfocus', '--sync', dialog);
  xdotool('key', '--clearmodifiers', 'ctrl+a');
  xdotool('type', '--delay', 20, file);
}

/**
 * Types `file` into the open save dialog and presses Return; answers the
 * milliseconds from that key to the written file, once it holds `size` bytes
 * (or, without `size`, once it stops growing).
 */
export async function answerSaveDialog(dialog, file, size) {
  typeIntoDialog(dialog, file);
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

/**
 * Presses "📥 Tải về" from the keyboard: the certificate opens with the focus
 * on itself, its first control a Tab away.
 */
export function pressSave(window) {
  xdotool('windowfocus', '--sync', window.id);
  xdotool('key', 'Tab', 'Return');
}
