// Closing the real window (under Xvfb), as a family does through the window
// manager, or ending it with SIGTERM, while the first checks of long pack
// entries run: the window goes, and the program ends within 5 s of the close
// (the acceptance bound, measured from the close to the exit), exit status
// 0, with the copy a first day owes at its end taken after the web view let
// the storage go, so it holds the page's last store. The four entries are
// 16 GiB of zero bytes in a sparse pack file (no disk, no time to build):
// the checks under way of entries of 4 GiB may end within 5 s on a fast
// machine even when nothing stops them, those of 16 GiB take far longer.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/close-while-checking.test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { copySamplePacks } from '../e2e/drivers/learnerHarness.mjs';
import { storedTexts, untilReleased } from './storageHome.mjs';
import { copiesIn, MARK_KEY, recordsIn } from './storageLearner.mjs';
import { launchWindow, windowsOf } from './window.mjs';
import { GiB, writeZeroPack } from './zeroPack.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-close-'));
const packs = await copySamplePacks();
after(async () => {
  rmSync(top, { recursive: true, force: true, maxRetries: 5 });
  await packs.remove();
});

const LONG = ['a', 'b', 'c', 'd'].map((name) => `close/${name}.bin`);
writeZeroPack(
  path.join(packs.dir, 'g5.pack'),
  'g5',
  Object.fromEntries(LONG.map((name) => [name, 16 * GiB])),
);

// From home on, the page stores a count every 5 ms, asks for the four long
// entries, notes that it has, and waits for its end.
const SCENARIO = `
while (document.querySelector('[data-lesson-id]') === null) {
  await new Promise((resolve) => setTimeout(resolve, 50));
}
let count = 0;
setInterval(() => localStorage.setItem(${JSON.stringify(MARK_KEY)}, String(++count)), 5);
for (const name of ${JSON.stringify(LONG)}) fetch('zeb://localhost/' + name).catch(() => undefined);
note('asked');
await new Promise(() => undefined);`;

/** What the process `pid` has read so far (rchar of /proc/<pid>/io), in bytes. */
function bytesRead(pid) {
  return Number(/^rchar: (\d+)$/m.exec(readFileSync(`/proc/${pid}/io`, 'utf8'))[1]);
}

/**
 * Asks the window `id` to close as a window manager does (WM_DELETE_WINDOW):
 * Xvfb runs none, so the message is sent through Xlib. Answers the moment it
 * was sent.
 */
async function closeAsWindowManager(id) {
  const send = `import ctypes, sys
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
print('sent', flush=True)
x.XCloseDisplay(display)`;
  const sender = spawn('python3', ['-c', send, String(id)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [sent] = await Promise.all([
    new Promise((resolve) => sender.stdout.once('data', () => resolve(process.hrtime.bigint()))),
    new Promise((resolve, reject) =>
      sender.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`exit ${code}`)))),
    ),
  ]);
  return sent;
}

const sinceMs = (start) => Number(process.hrtime.bigint() - start) / 1e6;

for (const [how, end] of [
  ['its window closed', (window, id) => closeAsWindowManager(id)],
  [
    'SIGTERM',
    (window) => {
      const sent = process.hrtime.bigint();
      process.kill(window.pid, 'SIGTERM');
      return sent;
    },
  ],
]) {
  test(`ended by ${how} while first checks of long entries run, the window goes and the program ends within 5 s`, async (t) => {
    const work = path.join(top, how.replaceAll(' ', '-'));
    mkdirSync(work);
    const appData = path.join(work, 'data', appIdentifier);
    const scenario = path.join(work, 'scenario.js');
    writeFileSync(scenario, SCENARIO);
    const window = launchWindow(work, 'close', {
      ZEB_PACKS_DIR: packs.dir,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    });
    let exitMs;
    try {
      const id = await window.windowId();
      await window.waitFor(() => window.notes().includes('asked'), 'the long entries asked');
      // A gibibyte read past the ask: the checks are under way, far from done.
      const before = bytesRead(window.pid);
      await window.waitFor(
        () => bytesRead(window.pid) - before > GiB,
        'the first checks under way',
      );
      const closed = await end(window, id);
      await window.waitFor(() => windowsOf(window.pid).length === 0, 'the window to go');
      t.diagnostic(`the window went ${sinceMs(closed).toFixed(0)} ms after the close`);
      assert.equal(await window.exited, 0);
      exitMs = sinceMs(closed);
      t.diagnostic(`the program ended ${exitMs.toFixed(0)} ms after the close`);
    } finally {
      await window.close();
    }
    assert.ok(exitMs < 5000, `ended ${exitMs.toFixed(0)} ms after the close`);
    await untilReleased(appData);
    const stored = storedTexts(appData, [MARK_KEY])[MARK_KEY];
    assert.ok(Number(stored) > 0, `the count stored: ${stored}`);
    const backups = path.join(appData, 'learner-backups');
    assert.equal(recordsIn(path.join(backups, copiesIn(backups).at(-1)))[MARK_KEY], stored);
  });
}
