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
