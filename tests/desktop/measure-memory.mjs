// Prints the memory the program's whole process tree (the window's process,
// WebKit's web and network processes) holds once settled on home with the
// sample packs, against the bare WebKitGTK window (webkit-bare-window --hold)
// measured the same way in the same runs, twice over: as it paints by
// default (with compositing layers) and with --no-acceleration, the paint
// policy of the program's window. The second is the like-for-like figure
// (goal: at most 1.1x); without compositing WebKit keeps no layer tiles, so
// the first flatters the program. Memory is Pss (the tree's share of what it
// maps) and Uss (Private_Clean + Private_Dirty: what only the tree holds),
// from /proc/<pid>/smaps_rollup. A tree counts as settled once three Pss
// readings a second apart stay within 1% of each other. The three windows are
// started in turns; each run prints its trees by process, and the end the
// medians, the spread and the ratios. Not a check.
//
// The WebKit libraries' pages count as private, and whole in Pss, only while
// no other WebKit process on the machine maps them: on a machine shared with
// other WebKit programs the runs fall into two groups tens of MB apart, and a
// run's own ratio can mix them. Read the medians over enough runs.
//
//   node tests/desktop/measure-memory.mjs [runs]   (default 7; starts Xvfb itself)
// Assumes scripts/build.sh has run; QUILLAMO_BUILD_DIR picks another build folder.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { buildDir, runsAsked, runUnderXvfb } from './benchmarkStart.mjs';

const runs = runsAsked(7);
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

/** Kilobytes of the field `name` of an smaps_rollup text. */
const rollupField = (rollup, name) =>
  Number(new RegExp(`^${name}:\\s+(\\d+) kB$`, 'm').exec(rollup)?.[1] ?? 0);

/** Each process of the tree of `pid` now: its name and kilobytes of Pss and Uss. */
function treeMembers(pid) {
  const members = [];
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, 'utf8');
      members.push({
        name: readFileSync(`/proc/${member}/comm`, 'utf8').trim(),
        pss: rollupField(rollup, 'Pss'),
        uss: rollupField(rollup, 'Private_Clean') + rollupField(rollup, 'Private_Dirty'),
      });
    } catch {
      // ended meanwhile
    }
  }
  return members;
}

const total = (members, field) => members.reduce((sum, member) => sum + member[field], 0);

/** The tree's members once three Pss readings a second apart stay within 1% of each other. */
async function settledTree(pid, label) {
  const readings = [treeMembers(pid)];
  while (readings.length < 60) {
    await sleep(1000);
    readings.push(treeMembers(pid));
    const last = readings.slice(-3).map((members) => total(members, 'pss'));
    if (last.length === 3 && Math.max(...last) - Math.min(...last) <= Math.max(...last) / 100) {
      break;
    }
  }
  const members = readings.at(-1);
  const parts = members.map((m) => `${m.name} ${megabytes(m.pss)}/${megabytes(m.uss)}`);
  console.log(`${label}: ${parts.join(', ')} MB Pss/Uss`);
  return members;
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

/** The program's tree, settled on home. */
async function program() {
  const shown = launchWindow(work, `home-${Date.now()}`, {
    ...quiet,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: homeShown,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  try {
    const report = await shown.report();
    if (report.scenario !== 'home') throw new Error(`home not shown: ${JSON.stringify(report)}`);
    return await settledTree(shown.pid, 'program');
  } finally {
    await shown.close();
  }
}

/** The bare window's tree, settled on its page, started with `flags` after --hold. */
async function bare(label, flags) {
  const data = path.join(work, 'bare');
  mkdirSync(data, { recursive: true });
  const child = spawn(path.join(buildDir, 'webkit-bare-window'), ['--hold', ...flags], {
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
    return await settledTree(child.pid, label);
  } finally {
    child.kill('SIGTERM');
    await exited;
  }
}

const subjects = {
  program,
  'bare, compositing': () => bare('bare, compositing', []),
  'bare, same paint policy': () => bare('bare, same paint policy', ['--no-acceleration']),
};

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const spread = (values) => `${megabytes(Math.min(...values))}–${megabytes(Math.max(...values))}`;

/** Medians and spreads of each subject's trees, whole and by process name. */
function summary(trees) {
  for (const field of ['pss', 'uss']) {
    console.log(`${field === 'pss' ? 'Pss' : 'Uss'} of the process tree, MB (median, spread):`);
    for (const [label, runsOf] of Object.entries(trees)) {
      const totals = runsOf.map((members) => total(members, field));
      const names = [...new Set(runsOf.flat().map((member) => member.name))];
      const byName = names.map((name) => {
        const sizes = runsOf.map((members) =>
          total(
            members.filter((m) => m.name === name),
            field,
          ),
        );
        return `${name} ${megabytes(median(sizes))}`;
      });
      console.log(
        `  ${label}: ${megabytes(median(totals))} (${spread(totals)}) = ${byName.join(' + ')}`,
      );
    }
  }
}

/** The program's median over the bare window's, in Pss and in Uss, with the runs' own ratios. */
function ratios(trees, label) {
  const parts = ['pss', 'uss'].map((field) => {
    const mine = trees.program.map((members) => total(members, field));
    const theirs = trees[label].map((members) => total(members, field));
    const paired = mine.map((kb, i) => kb / theirs[i]);
    return (
      `${(median(mine) / median(theirs)).toFixed(2)}x ${field === 'pss' ? 'Pss' : 'Uss'} ` +
      `(runs ${Math.min(...paired).toFixed(2)}–${Math.max(...paired).toFixed(2)})`
    );
  });
  return parts.join(', ');
}

try {
  await seed();
  const trees = Object.fromEntries(Object.keys(subjects).map((label) => [label, []]));
  for (let i = 0; i < runs; i++) {
    // Taken in turns, so that a busier stretch of the machine weighs on each.
    for (const [label, measure] of Object.entries(subjects)) trees[label].push(await measure());
  }
  summary(trees);
  console.log(
    `program against the bare window painting with compositing layers: ` +
      ratios(trees, 'bare, compositing'),
  );
  console.log(
    `like for like, program against the bare window painting without them as it does: ` +
      `${ratios(trees, 'bare, same paint policy')} (medians of ${runs}; goal 1.1x)`,
  );
} finally {
  rmSync(work, { recursive: true, force: true });
}
