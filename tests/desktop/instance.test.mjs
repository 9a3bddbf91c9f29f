// One window per data folder. A second start on the same data folder (a
// double-click on the launcher), however its path is spelled, brings the open
// window to the front and exits 0 on the session bus; without a bus the data
// folder's lock refuses it with a message on standard error and in a dialog,
// which closes by itself when nobody presses "Đóng", and `quillamo --serve`
// is refused the same way. Either way the second program never writes over
// what the first recorded: the next start finds the first window's record.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/instance.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir } from '../e2e/drivers/host.mjs';
import { launchWindow, until, windowsOf, xdotool } from './window.mjs';

const refusal = 'Ứng dụng đang mở trong một cửa sổ khác.';
const busyExitCode = 75;
const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-instance-'));
after(() => rmSync(work, { recursive: true, force: true }));

// A session bus no program can reach.
const noBus = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/quillamo-test-bus' };

/** The window that holds the keyboard focus now. */
const focusedWindow = () => spawnSync('xdotool', ['getwindowfocus']).stdout.toString().trim();

/**
 * Opens the first window on the data folder `folder` (its probe stores the
 * mark `folder` in local storage), runs `whileOpen` with it, closes it, and
 * checks that the next start finds that mark.
 */
async function withFirstWindow(folder, env, whileOpen) {
  const dir = path.join(work, folder);
  const first = launchWindow(dir, 'first', {
    ...env,
    QUILLAMO_DESKTOP_PROBE_MARK: folder,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  try {
    await first.report();
    await whileOpen(dir, first, await first.windowId());
    assert.equal(await first.close(), 0);
  } finally {
    await first.close();
  }
  const next = launchWindow(dir, 'next', { ...env, QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0' });
  try {
    assert.equal((await next.report()).page.previous, folder);
  } finally {
    await next.close();
  }
}

test(
  'a second start, on the data folder or through a link to it, brings the open window to the front and exits 0',
  { skip: !hasXdotool && 'xdotool is not installed' },
  () =>
    withFirstWindow('bus', {}, async (dir, first, id) => {
      symlinkSync(path.join(dir, 'data'), path.join(dir, 'linked'));
      for (const [name, dataHome] of [
        ['second', path.join(dir, 'data')],
        ['through-link', path.join(dir, 'linked')],
      ]) {
        // The focus elsewhere, as after using another program.
        xdotool('windowfocus', '--sync', xdotool('search', '--maxdepth', 0, '--name', ''));
        assert.notEqual(focusedWindow(), id);

        const second = launchWindow(dir, name, { XDG_DATA_HOME: dataHome });
        assert.equal(await second.exited, 0, name);
        assert.equal(existsSync(second.file), false, `${name}: the second program opened no page`);
        await first.waitFor(() => focusedWindow() === id, `${name}: the first window focused`);
        assert.deepEqual(windowsOf(first.pid, true), [id]);
      }
    }),
);

test(
  'without a session bus a second start and --serve are refused with the message',
  { skip: !hasXdotool && 'xdotool is not installed' },
  () =>
    withFirstWindow('no-bus', noBus, async (dir) => {
      const refused = { start_refused: { text: refusal, button: 'Đóng' } };
      const second = launchWindow(dir, 'second', noBus);
      try {
        assert.deepEqual(await second.report(), refused, 'the dialog, and no page');
        const dialog = await second.waitFor(() => windowsOf(second.pid)[0], 'the dialog');
        assert.equal(xdotool('getwindowname', dialog), 'Quillamo Tiểu Học');
        xdotool('windowfocus', '--sync', dialog);
        xdotool('key', 'Return');
        assert.equal(await second.exited, busyExitCode);
        // Standard error is read as it arrives, which may be after the exit.
        await until(() => second.stderr(), 'the message on standard error');
        assert.equal(second.stderr(), `${refusal}\n`);
      } finally {
        await second.close();
      }

      // Nobody there to press "Đóng": the dialog closes by itself (here
      // sooner than the program's 30 s) and the start ends as refused.
      const unattended = launchWindow(dir, 'unattended', {
        ...noBus,
        QUILLAMO_DESKTOP_PROBE_REFUSAL_MS: '1000',
      });
      try {
        assert.deepEqual(await unattended.report(), refused);
        assert.equal(await unattended.exited, busyExitCode);
      } finally {
        await unattended.close();
      }

      const serve = spawnSync(path.join(buildDir, 'quillamo'), ['--serve'], {
        env: { ...process.env, XDG_DATA_HOME: path.join(dir, 'data') },
        encoding: 'utf8',
        timeout: 30000,
      });
      assert.equal(serve.status, busyExitCode);
      assert.equal(serve.stderr, `${refusal}\n`);
    }),
);
