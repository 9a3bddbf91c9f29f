// Prints how long the program's window takes to draw its first frame of the
// page, against a bare WebKitGTK window (webkit-bare-window) in the same run:
// warm (caches of an earlier run in place) and cold (fresh XDG_CACHE_HOME and
// data folder, as on the first launch after installing). Not a check: it
// prints the medians and the two ratios (goals: warm at most 1.15x, cold at
// most 1.3x). Under Xvfb the web view draws with software GL, so a cold run
// also pays for compiling every shader the page needs (kept in
// XDG_CACHE_HOME/mesa_shader_cache); the bare page needs few.
//
//   node tests/desktop/measure-first-frame.mjs [runs]   (default 5; starts Xvfb itself)
// Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { buildDir, runsAsked, runUnderXvfb } from './benchmarkStart.mjs';

const runs = runsAsked(5);
runUnderXvfb(import.meta.url);

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-first-frame-'));
const quiet = { GSETTINGS_BACKEND: 'memory' };

/** Milliseconds from spawning the program to its first drawn frame of the page. */
function program(home) {
  const report = path.join(work, `probe-${Date.now()}.json`);
  const start = Date.now();
  const child = spawn(path.join(buildDir, 'quillamo'), [], {
    env: {
      ...process.env,
      ...home,
      ...quiet,
      QUILLAMO_DESKTOP_PROBE: report,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    },
    stdio: 'ignore',
  });
  return new Promise((resolve, reject) =>
    child.on('exit', (code) => {
      if (code !== 0) return reject(new Error(`quillamo exited with ${code}`));
      resolve(JSON.parse(readFileSync(report, 'utf8')).page.firstFrameAt - start);
    }),
  );
}

/** The same for the bare window. */
function bare(home) {
  const start = Date.now();
  const child = spawn(path.join(buildDir, 'webkit-bare-window'), [], {
    env: { ...process.env, ...home, ...quiet },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  return new Promise((resolve, reject) =>
    child.on('close', (code) => {
      const match = /^first-frame (\d+)$/m.exec(output);
      if (match) resolve(Number(match[1]) - start);
      else reject(new Error(`webkit-bare-window exited with ${code}: ${output}`));
    }),
  );
}

let homes = 0;
function freshHome() {
  const dir = path.join(work, `home-${++homes}`);
  const home = { XDG_CACHE_HOME: path.join(dir, 'cache'), XDG_DATA_HOME: path.join(dir, 'data') };
  for (const folder of Object.values(home)) mkdirSync(folder, { recursive: true });
  return home;
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

async function measure(label, homeFor) {
  const times = { program: [], bare: [] };
  for (let i = 0; i < runs; i++) {
    // Taken in turns, so that a slower stretch of the machine weighs on both.
    times.program.push(await program(homeFor('program')));
    times.bare.push(await bare(homeFor('bare')));
  }
  const [p, b] = [median(times.program), median(times.bare)];
  console.log(
    `${label}: program ${p} ms, bare window ${b} ms (medians of ${runs}): ${(p / b).toFixed(2)}x`,
  );
}

try {
  const warmHomes = { program: freshHome(), bare: freshHome() };
  await program(warmHomes.program);
  await bare(warmHomes.bare);
  await measure('warm first frame', (which) => warmHomes[which]);
  await measure('cold first frame', () => freshHome());
} finally {
  rmSync(work, { recursive: true, force: true });
}
