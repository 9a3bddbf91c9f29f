// Prints how long the window takes to show when the learner's storage is
// large: a sound storage file of about 200 MB (the page's few records, and
// rows of a table of their own beside them, all written through SQLite),
// which the check before the page reads whole and copies. For each build
// folder given (default: the one of QUILLAMO_BUILD_DIR, else build), the
// medians of `runs` starts: until the window is on view, until it says it is
// checking, and until the page has mounted. Not a check.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node tests/desktop/measure-slow-storage.mjs [runs] [build folder...]
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { appIdentifier, buildDir } from '../e2e/drivers/host.mjs';
import { padStore, storeFile, writeStore } from './storageHome.mjs';
import { windowsOf } from './window.mjs';

const runs = Number(process.argv[2] ?? 3);
const builds = process.argv.length > 3 ? process.argv.slice(3) : [buildDir];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)];

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-slow-storage-'));
const appData = path.join(work, 'data', appIdentifier);
const store = storeFile(appData);
mkdirSync(path.dirname(store), { recursive: true });
writeStore(store, { 'quillamo-smoke': 'large' });
padStore(store, 200);

/** One start of the program in `build`: milliseconds until the window, the checking line and the page. */
async function start(build) {
  // Every start copies the same storage: copies of earlier starts would be weighed too.
  rmSync(path.join(appData, 'learner-backups'), { recursive: true, force: true });
  const probe = path.join(work, 'probe.json');
  rmSync(probe, { force: true });
  rmSync(`${probe}.screens`, { force: true });
  const begun = Date.now();
  const child = spawn(path.join(build, 'quillamo'), [], {
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(work, 'data'),
      ZEB_PACKS_DIR: path.join(build, 'sample-packs'),
      QUILLAMO_DESKTOP_PROBE: probe,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
      GSETTINGS_BACKEND: 'memory',
    },
    stdio: 'ignore',
  });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  const times = {};
  while (times.page === undefined) {
    const now = Date.now() - begun;
    times.window ??= windowsOf(child.pid, true).length > 0 ? now : undefined;
    times.checking ??= existsSync(`${probe}.screens`) ? now : undefined;
    if (existsSync(probe) && JSON.parse(readFileSync(probe, 'utf8')).page) {
      times.page = JSON.parse(readFileSync(probe, 'utf8')).page.mountedAt - begun;
    }
    if (child.exitCode !== null && times.page === undefined) {
      throw new Error(`${build}/quillamo exited with ${child.exitCode}`);
    }
    await sleep(20);
  }
  await ended;
  return times;
}

try {
  // Builds take turns, so a busy spell of the machine weighs on each alike.
  const results = new Map(builds.map((build) => [build, []]));
  for (let run = 0; run < runs; run++) {
    for (const build of builds) results.get(build).push(await start(build));
  }
  for (const [build, all] of results) {
    const of = (key) => {
      const values = all.map((times) => times[key]).filter((value) => value !== undefined);
      return values.length ? `${median(values)} ms` : 'never';
    };
    console.log(
      `${build}: window on view ${of('window')}, checking line ${of('checking')}, page mounted ${of('page')} (median of ${runs})`,
    );
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
