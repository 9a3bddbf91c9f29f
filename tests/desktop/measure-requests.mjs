// Prints what a flood of content requests costs the window's process: the
// page asks 3,000 pictures at once from 60 pack entries of 64 MiB, none of
// them checked yet (their first check is long work), and, every half second
// while the flood is pending (a minute at most), a small entry. Printed per run: the process's
// threads before and at most during the flood (with the names the most
// numerous carry then), its peak memory (VmHWM, resident, and the peak of its
// anonymous part, where the web view queues bodies for the page), the web
// process's peak memory, the small entry's median and worst answer time as
// the page sees them, and how long the flood took to settle. Goal: under 200
// threads, memory bounded, the small entry's median and worst within 1 s.
// Then, per run, the window is closed (as a window manager closes it) while
// the flood is under way, once on the machine as it is and once under
// twice as many busy loops more as it has cores (each in a session of its
// own, as another program's): printed, the time from the close to the X
// server taking the window off the screen, with the load then. Goal: the
// window leaves at once, under load too. Not a check.
//
//   node tests/desktop/measure-requests.mjs [runs]   (default 1; starts Xvfb itself)
// Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
import { spawn } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { runsAsked, runUnderXvfb } from './benchmarkStart.mjs';
import { writeZeroPack } from './zeroPack.mjs';

const runs = runsAsked(1);
runUnderXvfb(import.meta.url);

// Imported here: the harness module looks for the build folder's packs.
const { endWatched, launchWindow } = await import('./window.mjs');

const REQUESTS = 3000;
// Distinct long entries; the requests go round them, so each is asked for by
// many at once and its first check is shared.
const LONG_ENTRIES = 60;
const LONG_BYTES = 64 * 1024 * 1024;
const GOAL_MS = 1000;

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-requests-'));
const megabytes = (kb) => (kb / 1024).toFixed(0);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A pack "g5" of the long entries (zero bytes, a sparse file) and one small entry. */
function floodPacks() {
  const packs = path.join(work, 'packs');
  mkdirSync(packs);
  const entries = { 'flood/small.txt': 'small' };
  for (let i = 0; i < LONG_ENTRIES; i++) entries[`flood/long-${i}.png`] = LONG_BYTES;
  writeZeroPack(path.join(packs, 'g5.pack'), 'g5', entries);
  return packs;
}

// Each request has its own address (the query), so the web view asks the
// host for every one. The small entry is fetched every 500 ms while the flood
// is pending, for FLOOD_LIMIT_MS at most (3,000 bodies of 64 MiB take far
// longer to reach the page), and its last answer is waited for SMALL_LIMIT_MS
// at most.
const FLOOD_LIMIT_MS = 60000;
const SMALL_LIMIT_MS = 15000;
const SCENARIO = `
const started = performance.now();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let settled = 0;
let floodMs = null;
for (let i = 0; i < ${REQUESTS}; i++) {
  const picture = new Image();
  picture.onload = picture.onerror = () => {
    if (++settled === ${REQUESTS}) floodMs = Math.round(performance.now() - started);
  };
  picture.src = 'zeb://localhost/flood/long-' + (i % ${LONG_ENTRIES}) + '.png?n=' + i;
}
note('asked');
const small = [];
const answers = [];
for (let k = 0; floodMs === null && performance.now() - started < ${FLOOD_LIMIT_MS}; k++) {
  await sleep(500);
  const asked = performance.now();
  const ask = { pending: ${REQUESTS} - settled, at: Math.round(asked - started) };
  small.push(ask);
  answers.push(fetch('zeb://localhost/flood/small.txt?k=' + k).then(async (answer) => {
    ask.ok = (await answer.text()) === 'small';
    ask.ms = Math.round(performance.now() - asked);
    note('small ' + ask.ms);
  }));
}
await Promise.race([Promise.all(answers), sleep(${SMALL_LIMIT_MS})]);
return JSON.stringify({ small, settled, floodMs });`;

/** Fields of /proc/<pid>/status as numbers: threads and kilobytes. */
function status(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/status`, 'utf8');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? 0);
    return { threads: field('Threads'), hwm: field('VmHWM'), anon: field('RssAnon') };
  } catch {
    return null; // ended
  }
}

/** The names of the process's threads, the most numerous first: "name ×count". */
function threadNames(pid) {
  const counts = new Map();
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      try {
        const name = readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim();
        counts.set(name, (counts.get(name) ?? 0) + 1);
      } catch {
        // Ended meanwhile.
      }
    }
  } catch {
    return '';
  }
  return [...counts]
    .sort((a, b) => b[1] - a[1])
    .slice(0, 4)
    .map(([name, count]) => `${name} ×${count}`)
    .join(', ');
}

/** The web process the window started, once it runs. */
function webProcess(pid) {
  try {
    const children = readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ');
    return children.find((child) => {
      try {
        return readFileSync(`/proc/${child}/comm`, 'utf8').startsWith('WebKitWebProces');
      } catch {
        return false;
      }
    });
  } catch {
    return undefined;
  }
}

/** The small entry's answers as a line: their median and worst against the goal. */
function smallLine(asks) {
  const answered = asks.filter((ask) => ask.ms !== undefined).toSorted((a, b) => a.ms - b.ms);
  const times = answered.map((ask) => ask.ms);
  const unanswered = asks.length - times.length;
  if (times.length === 0) return `small entry never answered (${asks.length} asked)`;
  const median = times[Math.floor((times.length - 1) / 2)];
  const last = answered.at(-1);
  const when = last.at === undefined ? '' : `, asked ${(last.at / 1000).toFixed(1)} s in`;
  const worst = unanswered > 0 ? 'unanswered' : `${last.ms} ms${when}`;
  const met = unanswered === 0 && times.at(-1) <= GOAL_MS ? 'within' : 'OVER';
  const wrong = asks.some((ask) => ask.ms !== undefined && !ask.ok) ? ', some WRONG' : '';
  return (
    `small entry ${asks.length} asked: median ${median} ms, worst ${worst} ` +
    `(${met} the ${GOAL_MS} ms goal${wrong})`
  );
}

async function measure(packs, run) {
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, SCENARIO);
  const window = launchWindow(work, `requests-${run}`, {
    ZEB_PACKS_DIR: packs,
    XDG_DATA_HOME: path.join(work, `data-${run}`),
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  let before = null;
  let peakThreads = 0;
  let peakNames = '';
  let namesAt = 0;
  let hwm = 0;
  let anon = 0;
  let webHwm = 0;
  let web;
  const load = loadavg()[0];
  const reported = () => existsSync(window.file);
  const limit = FLOOD_LIMIT_MS + SMALL_LIMIT_MS + 60000;
  for (const deadline = Date.now() + limit; !reported() && Date.now() < deadline;) {
    const now = status(window.pid);
    if (now !== null) {
      if (before === null && window.notes().includes('asked')) before = now.threads;
      if (now.threads > peakThreads && Date.now() - namesAt > 200) {
        peakNames = threadNames(window.pid);
        namesAt = Date.now();
      }
      peakThreads = Math.max(peakThreads, now.threads);
      hwm = Math.max(hwm, now.hwm);
      anon = Math.max(anon, now.anon);
      web ??= webProcess(window.pid);
      webHwm = Math.max(webHwm, (web && status(web)?.hwm) || 0);
    }
    await sleep(5);
  }
  const report = reported() ? JSON.parse(readFileSync(window.file, 'utf8')) : null;
  // The page notes each small answer as it comes, so the times show even
  // when the scenario never ends.
  const seen = window
    .notes()
    .filter((text) => text.startsWith('small '))
    .map((text) => ({ ms: Number(text.slice('small '.length)), ok: true }));
  await window.close();
  const result = report?.scenario;
  const flood = !report
    ? `no report after ${limit / 1000} s`
    : result?.error
      ? `the scenario failed: ${result.error}`
      : result.floodMs === null
        ? `${result.settled} of the flood settled in ${FLOOD_LIMIT_MS / 1000} s`
        : `the flood settled in ${result.floodMs} ms`;
  console.log(
    `run ${run} (load ${load.toFixed(1)} on ${cpus().length} cores): threads ${before} before, ` +
      `peak ${peakThreads} (${peakNames}); peak memory ${megabytes(hwm)} MB ` +
      `(anonymous ${megabytes(anon)} MB), web process ${megabytes(webHwm)} MB; ` +
      `${smallLine(result?.small ?? seen)}; ${flood}`,
  );
}

const BUSY_LOOPS = 2 * cpus().length;

/**
 * Starts `count` busy loops, each in a session of its own as another
 * program's; answers their stop.
 */
function busyLoops(count) {
  const loops = Array.from({ length: count }, () =>
    spawn('sh', ['-c', 'while :; do :; done'], { detached: true, stdio: 'ignore' }),
  );
  const stop = () => loops.forEach((loop) => loop.kill('SIGKILL'));
  process.once('exit', stop);
  return stop;
}

/**
 * The load as a line: the one-minute average, which lags behind busy loops
 * just started, and the threads running or waiting for a core at this moment.
 */
function loadNow() {
  const running = readFileSync('/proc/loadavg', 'utf8').split(' ')[3].split('/')[0];
  return `load ${loadavg()[0].toFixed(1)}, ${running} running`;
}

/**
 * Closes the window while the flood is under way (the small entry answered
 * once, so the long bodies are on their way) and answers how long the X
 * server took to show it off the screen, with the load average then.
 */
async function closeDuringFlood(packs, name) {
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, SCENARIO);
  const window = launchWindow(work, name, {
    ZEB_PACKS_DIR: packs,
    XDG_DATA_HOME: path.join(work, `data-${name}`),
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  try {
    const id = await window.windowId();
    await window.waitFor(
      () => window.notes().some((text) => text.startsWith('small ')),
      'the flood under way',
      { limit: FLOOD_LIMIT_MS },
    );
    const load = loadNow();
    const left = await endWatched(window.pid, id, 'close');
    const how = left.withdrawn ? '' : ', torn down at the end only';
    return `${left.ms.toFixed(0)} ms (${load}${how})`;
  } catch (error) {
    return `not measured: ${error.message}`;
  } finally {
    await window.close();
  }
}

async function measureClose(packs, run) {
  const quiet = await closeDuringFlood(packs, `close-${run}`);
  const stop = busyLoops(BUSY_LOOPS);
  let loaded;
  try {
    loaded = await closeDuringFlood(packs, `close-loaded-${run}`);
  } finally {
    stop();
  }
  console.log(
    `run ${run} close during the flood, to off the screen: ${quiet} as the machine is, ` +
      `${loaded} under ${BUSY_LOOPS} busy loops more (${cpus().length} cores)`,
  );
}

try {
  const packs = floodPacks();
  for (let run = 1; run <= runs; run++) {
    await measure(packs, run);
    await measureClose(packs, run);
  }
} finally {
  rmSync(work, { recursive: true, force: true, maxRetries: 5 });
}
