// The window around the check of the learner's storage (under Xvfb): it shows
// at once while the check runs beside it; a check that takes a while says so,
// a fault shows the application's name with the check's text and a focused
// "Thử lại", a "Thử lại" that finds the disk still full shows the room left
// now and a line saying when it looked, and the web view is made only once
// the check lets the page open. The fault's data home is a tmpfs as root
// (storageHome). A check is kept waiting the way a run just ended keeps it:
// another process holds the storage file open. Screenshots of the screens,
// at the window's start size and at its smallest, are left in the build
// folder.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-screens.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  closeSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readdirSync,
  readFileSync,
  rmSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier, buildDir } from '../e2e/drivers/host.mjs';
import { pressReturn, snapshot, storageHome, storeFile, writeStore } from './storageHome.mjs';
import { diskFullText } from './storageLearner.mjs';
import { launchWindow } from './window.mjs';

const NAME = 'Quillamo Tiểu Học';
const CHECKING = 'Đang kiểm tra dữ liệu học tập…';
const checking = { storage_check: { text: CHECKING, shown: [NAME, CHECKING] } };
// The line a "Thử lại" that finds the disk still full adds, with the time it looked.
const stillFullLine = /^Đã kiểm tra lại lúc (\d\d):(\d\d):(\d\d): ổ đĩa vẫn chưa đủ chỗ trống\.$/;
// The key whose value the probe reads back as `previous`.
const PROBE_KEY = 'quillamo-smoke';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-screens-'));
after(() => rmSync(work, { recursive: true, force: true }));

/** The data home's storage file under `dir`, made sound through SQLite, holding `value` under the probe's key. */
function soundStore(dir, value) {
  const file = storeFile(path.join(dir, 'data', appIdentifier));
  mkdirSync(path.dirname(file), { recursive: true });
  writeStore(file, { [PROBE_KEY]: value });
  return file;
}

/** Keeps `file` open in another process until `release()`, as a closed window's web view does for a moment. */
function holdOpen(file) {
  const fd = openSync(file, 'r');
  const holder = spawn('sleep', ['600'], { stdio: [fd, 'ignore', 'ignore'] });
  closeSync(fd);
  const ended = new Promise((resolve) => holder.on('exit', resolve));
  return {
    release() {
      holder.kill();
      return ended;
    },
  };
}

/** The web engine's processes the program `pid` has started. */
function webProcessesOf(pid) {
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .flatMap((name) => {
      try {
        const [, command, fields] = /^\d+ \((.*)\) (.*)$/s.exec(
          readFileSync(`/proc/${name}/stat`, 'utf8'),
        );
        return fields.split(' ')[1] === String(pid) && command.startsWith('WebKit')
          ? [command]
          : [];
      } catch {
        return []; // ended meanwhile
      }
    });
}

/** Screenshots of the window `id` at its start size and its smallest, as `<build>/<name>-WxH.png`. */
async function shoot(id, name) {
  for (const [width, height] of [
    [1200, 800],
    [900, 640],
  ]) {
    execFileSync('xdotool', ['windowsize', '--sync', id, width, height]);
    // A frame drawn at the new size.
    await new Promise((resolve) => setTimeout(resolve, 300));
    execFileSync('import', ['-window', id, path.join(buildDir, `${name}-${width}x${height}.png`)]);
  }
}

test('a check that takes a while: the window shows at once, says so, and opens the page once the check lets it', async () => {
  const dir = path.join(work, 'slow');
  const hold = holdOpen(soundStore(dir, 'checked'));
  const window = launchWindow(dir, 'slow', { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0' });
  try {
    const id = await window.windowId();
    await window.waitFor(() => window.screens().length > 0, 'the checking line');
    assert.deepEqual(window.screens(), [checking]);
    assert.deepEqual(webProcessesOf(window.pid), [], 'no web view while the check runs');
    await shoot(id, 'storage-check');

    await hold.release();
    const report = await window.report();
    assert.equal(report.page?.mounted, true);
    assert.equal(report.page.previous, 'checked', 'the page reads the storage that was checked');
    assert.equal(await window.exited, 0);
  } finally {
    await hold.release();
    await window.close();
  }
});

test('a fault: the name, the text and the focused "Thử lại"; pressed while the disk is still full, the room left again and when it looked; pressed once it clears, it checks again once however often pressed', async () => {
  const dir = path.join(work, 'fault');
  const home = storageHome(dir);
  const store = soundStore(dir, 'kept');
  home.fill(4);
  const window = launchWindow(dir, 'fault', { ...home.env, QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0' });
  let hold;
  try {
    const { storage_fault: shown } = await window.report();
    assert.equal(shown.text, diskFullText(home.tmpfs ? 4 : 0, home.appData));
    assert.equal(shown.button, 'Thử lại');
    assert.equal(shown.focused, true);
    const [{ storage_fault: screen }] = window.screens();
    assert.equal(screen.still_line, undefined, 'no line before a retry');
    assert.equal(screen.shown[0], NAME);
    assert.equal(screen.shown.slice(1, -1).join('\n'), shown.text);
    assert.equal(screen.shown.at(-1), 'Thử lại');
    const id = await window.windowId();
    await shoot(id, 'storage-fault');

    // Some room freed, not enough: the text gives the room left now, and a line when it looked.
    const freed = Date.now();
    home.clear();
    home.fill(10);
    const roomText = diskFullText(home.tmpfs ? 10 : 0, home.appData);
    const screensBefore = window.screens().length;
    pressReturn(id);
    // The screen of a check that saw the room freed; the report is that screen's.
    await window.waitFor(
      () => window.screens().slice(screensBefore).at(-1)?.storage_fault?.text === roomText,
      'the fault screen with the room left now',
    );
    const { storage_fault: rechecked } = window.screens().at(-1);
    const { storage_fault: again } = await window.report();
    assert.deepEqual(again, { text: roomText, button: 'Thử lại', focused: true });
    assert.equal(rechecked.text, again.text);
    assert.match(rechecked.still_line, stillFullLine);
    const [, hh, mm, ss] = stillFullLine.exec(rechecked.still_line);
    const looked = new Date(freed).setHours(hh, mm, ss, 0);
    // The line's clock, the second it began, between the room's freeing and now (a day may have turned).
    assert.ok(
      [looked, looked + 24 * 3600 * 1000].some((at) => at >= freed - 1000 && at <= Date.now()),
      rechecked.still_line,
    );
    assert.equal(rechecked.shown.slice(1, -2).join('\n'), again.text);
    assert.deepEqual(rechecked.shown.slice(-2), [rechecked.still_line, 'Thử lại']);
    await shoot(id, 'storage-fault-again');

    // The check asked again waits; the presses meanwhile start no other.
    hold = holdOpen(store);
    home.clear();
    rmSync(window.file);
    const shownBefore = window.screens().length;
    pressReturn(id);
    pressReturn(id);
    await window.waitFor(() => window.screens().length > shownBefore, 'the checking line');
    pressReturn(id);
    await hold.release();
    const report = await window.report();
    assert.equal(report.page?.mounted, true);
    assert.equal(report.page.previous, 'kept');
    assert.equal(await window.exited, 0);
    assert.deepEqual(window.screens().slice(shownBefore), [checking]);
    const copies = readdirSync(path.join(home.appData, 'learner-backups')).filter((name) =>
      name.endsWith('.sqlite'),
    );
    assert.equal(copies.length, 1, 'the check ran once, taking one copy');
  } finally {
    await hold?.release();
    await window.close();
    home.clear();
    home.remove();
  }
});

test('a stop signal while the check waits ends the program at once with 0, the storage untouched', async () => {
  const dir = path.join(work, 'stopped');
  const store = soundStore(dir, 'untouched');
  const before = snapshot(path.dirname(store));
  const hold = holdOpen(store);
  const window = launchWindow(dir, 'stopped');
  try {
    await window.waitFor(() => window.screens().length > 0, 'the checking line');
    assert.equal(await window.close(), 0);
  } finally {
    await hold.release();
    await window.close();
  }
  assert.deepEqual(snapshot(path.dirname(store)), before);
  assert.equal(existsSync(window.file), false, 'no page');
});
