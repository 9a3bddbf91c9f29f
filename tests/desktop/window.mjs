// Starting the real window in the desktop tests. Every window started here is
// ended on every path: by the test (`close()`), and, should a failing test
// leave one open, when the test file's process ends: a window keeps that
// process alive only while something awaits its end, so one held open for
// minutes never holds the run.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { buildDir } from '../e2e/drivers/host.mjs';
import { samplePacks } from '../e2e/drivers/learnerHarness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Runs xdotool with `args`; answers its output, trimmed. */
export const xdotool = (...args) =>
  execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

/**
 * Polls `probe` every `ms` until it answers something truthy, or fails after
 * `limit` ms: a bound for a window that never shows what is awaited, far above
 * what a busy machine needs.
 */
export async function until(probe, what, { ms = 100, limit = 120000 } = {}) {
  for (const deadline = Date.now() + limit; ; await sleep(ms)) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
  }
}

/**
 * Starts the window (with the program's `args`) on the data folder
 * `<work>/data` and the probe writing to `<work>/probe-<name>.json`; an `env`
 * value of null removes that variable. `report()` waits for the probe's
 * report, `windowId()` for the window, `waitFor(probe, what)` for anything
 * while the window runs, `exited` for the exit code; `screens()` is the list
 * of the shell's own screens shown so far (`{ <screen>: { text, shown } }`,
 * `shown` the texts on view);
 * `stderr()` is what the program wrote to standard error so far (it is also
 * passed on), `notes()` the texts the scenario gave the probe's `note(text)`
 * so far, in order.
 */
export function launchWindow(work, name, env = {}, args = []) {
  const file = path.join(work, `probe-${name}.json`);
  const merged = {
    ...process.env,
    XDG_DATA_HOME: path.join(work, 'data'),
    ZEB_PACKS_DIR: samplePacks,
    QUILLAMO_DESKTOP_PROBE: file,
    // No session bus under Xvfb: the file dialog's settings stay in memory
    // instead of failing, slowly, to reach dconf.
    GSETTINGS_BACKEND: 'memory',
    ...env,
  };
  for (const [key, value] of Object.entries(merged)) if (value === null) delete merged[key];
  const child = spawn(path.join(buildDir, 'quillamo'), args, {
    env: merged,
    stdio: ['ignore', 'inherit', 'pipe'],
  });
  running.add(child);
  child.unref();
  child.stderr.unref();
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
    process.stderr.write(chunk);
  });
  const exit = new Promise((resolve) =>
    child.on('exit', (code) => {
      running.delete(child);
      resolve(code);
    }),
  );
  // The window does not hold the process; whoever awaits its end does.
  const exited = {
    then(onExit, onError) {
      const holding = setInterval(() => undefined, 60000);
      return exit.finally(() => clearInterval(holding)).then(onExit, onError);
    },
  };
  /** `until`, failing at once should the window end before `probe` holds. */
  const waitFor = (probe, what, options) =>
    until(
      async () => {
        const value = await probe();
        if (value || child.exitCode === null) return value;
        throw new Error(`the window ended (${child.exitCode}) before ${what}`);
      },
      what,
      options,
    );
  return {
    pid: child.pid,
    file,
    exited,
    stderr: () => stderr,
    notes: () =>
      [...stderr.matchAll(/^quillamo-probe-note (.*)\n/gm)].map(([, text]) => JSON.parse(text)),
    waitFor,
    async report() {
      await waitFor(() => existsSync(file), 'the probe report');
      return JSON.parse(readFileSync(file, 'utf8'));
    },
    windowId: () => waitFor(() => windowsOf(child.pid, true)[0], 'the window'),
    screens: () =>
      existsSync(`${file}.screens`) ? JSON.parse(readFileSync(`${file}.screens`, 'utf8')) : [],
    /**
     * Ends the window with SIGTERM and answers its exit code; one that has
     * not ended a minute later (held by a modal dialog's loop, say) is killed.
     */
    async close() {
      if (child.exitCode !== null) return child.exitCode;
      child.kill('SIGTERM');
      const kill = setTimeout(() => child.kill('SIGKILL'), 60000);
      try {
        return await exited;
      } finally {
        clearTimeout(kill);
      }
    },
  };
}

/** The visible windows of the process `pid`; with `main`, only its main window. */
export function windowsOf(pid, main = false) {
  const name = main ? ['--name', '^Quillamo Tiểu Học$'] : [];
  const found = spawnSync('xdotool', [
    'search',
    '--all',
    '--onlyvisible',
    '--pid',
    String(pid),
    ...name,
  ]);
  return found.stdout.toString().split('\n').filter(Boolean);
}

/**
 * The learner the window opens on next time, stored in local storage by a
 * first run of the window: `entries` maps storage keys to records. The page
 * script writes them once the page shows home with its lesson map, its own
 * learner loaded: a page still starting would read these records itself and
 * act on them (open a due certificate, say, and note it as shown).
 */
export async function seedLearner(work, entries) {
  const script = path.join(work, 'seed.js');
  writeFileSync(
    script,
    `while (document.querySelector('[data-lesson-id]') === null) {
       await new Promise((resolve) => setTimeout(resolve, 50));
     }
     for (const [key, value] of ${JSON.stringify(Object.entries(entries))}) {
       localStorage.setItem(key, JSON.stringify(value));
     }
     return 'seeded';`,
  );
  const seeding = launchWindow(work, 'seed', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  try {
    const seeded = await seeding.report();
    if (seeded.scenario !== 'seeded') throw new Error(`seeding failed: ${JSON.stringify(seeded)}`);
    const code = await seeding.exited;
    if (code !== 0) throw new Error(`the seeding window exited with ${code}`);
  } finally {
    await seeding.close();
  }
}

/** The pids of the web processes (the pages) the window `pid` started. */
export function webProcessesOf(pid) {
  const pages = [];
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === pid && stat.includes('(WebKitWebProces')) pages.push(Number(entry));
    } catch {
      // Ended meanwhile.
    }
  }
  return pages;
}

// Ends a window and watches it leave the screen, through Xlib; see endWatched.
const END_WATCHED = `import ctypes, json, os, signal, sys, time
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
class Any(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('event', ctypes.c_ulong), ('window', ctypes.c_ulong)]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('any', Any), ('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
UNMAP_NOTIFY, DESTROY_NOTIFY, CLIENT_MESSAGE = 18, 17, 33
display = x.XOpenDisplay(None)
window, pid, how = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
x.XSelectInput(display, window, 1 << 17)  # StructureNotifyMask
# A program that withdraws its window tells the root so (ICCCM): the server
# tearing the window down at the program's end does not.
x.XSelectInput(display, x.XDefaultRootWindow(display), 1 << 19)  # SubstructureNotifyMask
x.XSync(display, 0)
if how == 'close':
    event = Event()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
else:
    os.kill(pid, getattr(signal, how))
ended = time.monotonic_ns()
unmapped = None
withdrawn = False
while not (unmapped and withdrawn):
    event = Event()
    x.XNextEvent(display, ctypes.byref(event))
    if event.any.window != window:
        continue
    if event.any.type == UNMAP_NOTIFY:
        unmapped = unmapped or time.monotonic_ns()
        withdrawn = withdrawn or event.any.send_event != 0
    elif event.any.type == DESTROY_NOTIFY:
        unmapped = unmapped or time.monotonic_ns()
        break
print(json.dumps({'endedAt': str(ended), 'ms': (unmapped - ended) / 1e6, 'withdrawn': withdrawn}))`;

/**
 * Ends the window `id` of the process `pid` and waits until the X server has
 * taken it off the screen, watching the server's events (never polling):
 * `how` 'close' asks the window to close as a window manager does
 * (WM_DELETE_WINDOW; Xvfb runs none, so the message is sent through Xlib), a
 * signal's name ('SIGTERM') sends that signal. Answers `endedAt` (when the
 * close was sent, as process.hrtime.bigint() counts), `ms` from then until
 * the window was unmapped, and `withdrawn`: whether the program took the
 * window off the screen itself, rather than the server when the program
 * ended. Fails after `limit` ms without either, like `until`.
 */
export async function endWatched(pid, id, how, { limit = 120000 } = {}) {
  const watcher = spawn('python3', ['-c', END_WATCHED, String(id), String(pid), how], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  watcher.stdout.on('data', (chunk) => (out += chunk));
  const bound = setTimeout(() => watcher.kill('SIGKILL'), limit);
  const code = await new Promise((resolve) => watcher.on('exit', resolve));
  clearTimeout(bound);
  if (code !== 0)
    throw new Error(`the window did not leave the screen (watcher ${code ?? 'killed'})`);
  const seen = JSON.parse(out);
  return { ...seen, endedAt: BigInt(seen.endedAt) };
}
