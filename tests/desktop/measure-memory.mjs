// Prints the memory the program's whole process tree (the window's process,
// WebKit's web and network processes) holds once settled on home with the
// sample packs, against a bare WebKitGTK window (webkit-bare-window --hold)
// measured the same way in the same run: the sum of Pss over the tree, from
// /proc/<pid>/smaps_rollup. Not a check: it prints the medians and the ratio
// (goal: at most 1.1x), and each settled tree by process. A tree counts as
// settled once three readings a second apart stay within 1% of each other.
//
//   node tests/desktop/measure-memory.mjs [runs]   (default 3; starts Xvfb itself)
// Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { buildDir, runsAsked, runUnderXvfb } from './benchmarkStart.mjs';

const runs = runsAsked(3);
runUnderXvfb(import.meta.url);

// Imported here: the harness module looks for the build folder's packs.
const { launchWindow } = await import('./certificateWindow.mjs');

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-memory-'));
const quiet = { GSETTINGS_BACKEND: 'memory' };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const megabytes = (kb) => (kb / 1024).toFixed(0);

/** The process `pid` and every process descended from it. */
function processTree(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The command name may hold spaces and parentheses: the fields follow the last ')'.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
    } catch {
      // ended meanwhile
    }
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) {
    for (const [child, parent] of parents) if (parent === tree[i]) tree.push(child);
  }
  return tree;
}

/** Kilobytes of Pss of each process of the tree of `pid` now, by name. */
function treeMembers(pid) {
  const members = [];
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, 'utf8');
      const name = readFileSync(`/proc/${member}/comm`, 'utf8').trim();
      members.push([name, Number(/^Pss:\s+(\d+) kB$/m.exec(rollup)?.[1] ?? 0)]);
    } catch {
      // ended meanwhile
    }
  }
  return members;
}

const treePss = (pid) => treeMembers(pid).reduce((sum, [, kb]) => sum + kb, 0);

/** The tree's Pss once three readings a second apart stay within 1% of each other. */
async function settledPss(pid) {
  const readings = [treePss(pid)];
  while (readings.length < 60) {
    await sleep(1000);
    readings.push(treePss(pid));
    const last = readings.slice(-3);
    if (last.length === 3 && Math.max(...last) - Math.min(...last) <= Math.max(...last) / 100) {
      break;
    }
  }
  const members = treeMembers(pid);
  console.log(members.map(([name, kb]) => `${name} ${megabytes(kb)} MB`).join(', '));
  return readings.at(-1);
}

const homeShown = path.join(work, 'home-shown.js');
writeFileSync(
  homeShown,
  `const headings = () => [...document.querySelectorAll('h1, h2')].map((h) => h.textContent);
   while (!headings().some((text) => text.includes('Hôm nay mình học gì'))) {
     await new Promise((resolve) => setTimeout(resolve, 100));
   }
   return 'home';`,
);

/** A first run that stores a learner, so that the next runs open on home. */
async function seed() {
  const registry = {
    profiles: [{ id: 'p-memory', name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: 'p-memory',
  };
  const script = path.join(work, 'seed.js');
  writeFileSync(
    script,
    `localStorage.setItem('quillamo-profiles-raw', ${JSON.stringify(JSON.stringify(registry))});
     localStorage.setItem('profile:p-memory:quillamo-lop1-progress',
       ${JSON.stringify(JSON.stringify({ state: { releaseInitialized: true }, version: 0 }))});
     return 'seeded';`,
  );
  const seeding = launchWindow(work, 'seed', {
    ...quiet,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const report = await seeding.report();
  await seeding.exited;
  if (report.scenario !== 'seeded') throw new Error(`seeding failed: ${JSON.stringify(report)}`);
}

/** Kilobytes of Pss of the program's tree, settled on home. */
async function program() {
  const shown = launchWindow(work, `home-${Date.now()}`, {
    ...quiet,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: homeShown,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  try {
    const report = await shown.report();
    if (report.scenario !== 'home') throw new Error(`home not shown: ${JSON.stringify(report)}`);
    return await settledPss(shown.pid);
  } finally {
    await shown.close();
  }
}

/** The same for the bare window. */
async function bare() {
  const data = path.join(work, 'bare');
  mkdirSync(data, { recursive: true });
  const child = spawn(path.join(buildDir, 'webkit-bare-window'), ['--hold'], {
    env: { ...process.env, ...quiet, XDG_DATA_HOME: data },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  try {
    await new Promise((resolve, reject) => {
      let output = '';
      child.stdout.on('data', (chunk) => {
        output += chunk;
        if (/^first-frame \d+$/m.test(output)) resolve();
      });
      child.on('exit', (code) => reject(new Error(`webkit-bare-window exited with ${code}`)));
    });
    return await settledPss(child.pid);
  } finally {
    child.kill('SIGTERM');
    await exited;
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

try {
  await seed();
  const sizes = { program: [], bare: [] };
  for (let i = 0; i < runs; i++) {
    // Taken in turns, so that a busier stretch of the machine weighs on both.
    sizes.program.push(await program());
    sizes.bare.push(await bare());
  }
  const [p, b] = [median(sizes.program), median(sizes.bare)];
  console.log(
    `settled Pss of the process tree: program ${megabytes(p)} MB, bare window ${megabytes(b)} MB ` +
      `(medians of ${runs}): ${(p / b).toFixed(2)}x`,
  );
  console.log(`program runs: ${sizes.program.map(megabytes).join(', ')} MB`);
  console.log(`bare runs: ${sizes.bare.map(megabytes).join(', ')} MB`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
