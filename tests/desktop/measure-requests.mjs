// Prints what a flood of content requests costs the window's process: the
// page asks 2,000 pictures at once from pack entries over 2 MiB, none of them
// checked yet (their first check is long work), and, while they are pending,
// a small entry a few times. Printed per run: the process's threads before
// and at most during the flood, its peak memory (VmHWM, resident, and the
// peak of its anonymous part, where the web view queues bodies for the
// page), the web process's peak memory (it keeps every picture asked for:
// 2,000 addresses of 3 MiB), the small entry's answer times as the page sees
// them and how long the flood took to settle. Goal: under 200 threads,
// memory bounded, the small entry within 1 s. Not a check.
//
//   node tests/desktop/measure-requests.mjs [runs]   (default 1; starts Xvfb itself)
// Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { runsAsked, runUnderXvfb } from './benchmarkStart.mjs';

const runs = runsAsked(1);
runUnderXvfb(import.meta.url);

// Imported here: the harness module looks for the build folder's packs.
const { buildPack } = await import('../e2e/drivers/learnerHarness.mjs');
const { launchWindow } = await import('./window.mjs');

const REQUESTS = 2000;
// Distinct long entries; the requests go round them, so each is asked for by
// many at once and its first check is shared.
const LONG_ENTRIES = 100;
const LONG_BYTES = 3 * 1024 * 1024;
const SMALL_ASKS = 5;

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-requests-'));
const megabytes = (kb) => (kb / 1024).toFixed(0);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A pack "g5" of the long entries and one small entry. */
function floodPacks() {
  const source = path.join(work, 'source');
  mkdirSync(path.join(source, 'flood'), { recursive: true });
  for (let i = 0; i < LONG_ENTRIES; i++) {
    writeFileSync(path.join(source, `flood/long-${i}.png`), randomBytes(LONG_BYTES));
  }
  writeFileSync(path.join(source, 'flood/small.txt'), 'small');
  const packs = path.join(work, 'packs');
  mkdirSync(packs);
  buildPack(source, path.join(packs, 'g5.pack'), 'g5');
  rmSync(source, { recursive: true });
  return packs;
}

// Each request has its own address (the query), so the web view asks the
// host for every one; the small entry is fetched every 200 ms while the flood
// is pending. The flood is waited for FLOOD_LIMIT_MS at most.
const FLOOD_LIMIT_MS = 90000;
const SCENARIO = `
const started = performance.now();
let settled = 0;
const flood = new Promise((resolve) => {
  for (let i = 0; i < ${REQUESTS}; i++) {
    const picture = new Image();
    picture.onload = picture.onerror = () => { if (++settled === ${REQUESTS}) resolve(); };
    picture.src = 'zeb://localhost/flood/long-' + (i % ${LONG_ENTRIES}) + '.png?n=' + i;
  }
});
note('asked');
const small = [];
for (let k = 0; k < ${SMALL_ASKS}; k++) {
  await new Promise((resolve) => setTimeout(resolve, 200));
  const ask = { pending: ${REQUESTS} - settled };
  const asked = performance.now();
  small.push(ask);
  fetch('zeb://localhost/flood/small.txt?k=' + k).then(async (answer) => {
    ask.ok = (await answer.text()) === 'small';
    ask.ms = Math.round(performance.now() - asked);
    note('small ' + ask.ms);
  });
}
await Promise.race([flood, new Promise((resolve) => setTimeout(resolve, ${FLOOD_LIMIT_MS}))]);
return JSON.stringify({ small, settled, floodMs: Math.round(performance.now() - started) });`;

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
  let hwm = 0;
  let anon = 0;
  let webHwm = 0;
  let web;
  const reported = () => existsSync(window.file);
  for (const deadline = Date.now() + 180000; !reported() && Date.now() < deadline;) {
    const now = status(window.pid);
    if (now !== null) {
      if (before === null && window.notes().includes('asked')) before = now.threads;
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
  // when the flood never settles.
  const seen = window.notes().filter((text) => text.startsWith('small '));
  await window.close();
  const result = report?.scenario;
  const times = result?.small
    ? result.small.map((ask) =>
        ask.ms === undefined
          ? `no answer (${ask.pending} pending)`
          : `${ask.ms} ms (${ask.pending} pending${ask.ok ? '' : ', WRONG'})`,
      )
    : seen.map((text) => `${text.slice('small '.length)} ms`);
  const flood = !report
    ? 'the flood had not settled after 180 s'
    : result?.error
      ? `the scenario failed: ${result.error}`
      : `${result.settled} of the flood settled in ${result.floodMs} ms`;
  console.log(
    `run ${run}: threads ${before} before, peak ${peakThreads}; peak memory ${megabytes(hwm)} MB ` +
      `(anonymous ${megabytes(anon)} MB), web process ${megabytes(webHwm)} MB; ` +
      `small entry ${times.join(', ') || 'never answered'}; ${flood}`,
  );
}

try {
  const packs = floodPacks();
  for (let run = 1; run <= runs; run++) await measure(packs, run);
} finally {
  rmSync(work, { recursive: true, force: true, maxRetries: 5 });
}
