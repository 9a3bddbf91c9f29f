// What the learner and lesson tests share beside host.mjs: the sample packs,
// the content-server stand-in, the home screen, the active profile's records
// and dragging with real pointer events.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { cp, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { buildDir } from './host.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** BUILD_DIR/sample-packs, written by scripts/build-sample-packs.sh. */
export const samplePacks = path.join(buildDir, 'sample-packs');

/** The course's table of contents as the page bundles it. */
export const curriculum = JSON.parse(
  readFileSync(path.join(root, 'web/src/content/curriculum.data.json'), 'utf8'),
);

/** A sample lesson document; ids of grades 2 to 5 start with "g2-" … "g5-". */
export const sampleLesson = (id) => {
  const grade = /^g(\d)-/.exec(id)?.[1] ?? '1';
  return JSON.parse(
    readFileSync(path.join(root, `content/sample/g${grade}/lessons/${id}.json`), 'utf8'),
  );
};

/** A temporary copy of the sample packs and their catalog; `remove()` deletes it. */
export async function copySamplePacks() {
  const dir = await mkdtemp(path.join(tmpdir(), 'quillamo-packs-'));
  await cp(samplePacks, dir, { recursive: true });
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}

/** Builds the folder `source` into the pack file `pack` of `grade`; `more` are further options. */
export function buildPack(source, pack, grade, more = []) {
  execFileSync(path.join(buildDir, 'quillamo-pack'), [
    'build',
    source,
    pack,
    '--grade',
    grade,
    ...more,
  ]);
}

/**
 * A temporary copy of the sample packs whose pack of `grade` ("g1", "common"…)
 * is built again from content/sample/<grade> with `files` (entry name → bytes
 * or text) added or replaced.
 */
export async function samplePacksWith(grade, files) {
  const packs = await copySamplePacks();
  const source = path.join(packs.dir, `${grade}-source`);
  await cp(path.join(root, 'content/sample', grade), source, { recursive: true });
  for (const [name, content] of Object.entries(files)) {
    await mkdir(path.dirname(path.join(source, name)), { recursive: true });
    await writeFile(path.join(source, name), content);
  }
  buildPack(source, path.join(packs.dir, `${grade}.pack`), grade);
  return packs;
}

/**
 * A loopback stand-in program of the build folder, started with `args`, once
 * it prints "listening on http://127.0.0.1:PORT"; `stop()` ends it.
 */
export async function startStandin(program, args) {
  const child = spawn(path.join(buildDir, program), args, {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const baseUrl = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`${program} exited with ${code}`)));
  });
  return {
    baseUrl,
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    },
  };
}

/** content-server-standin serving `folder` on 127.0.0.1 until `stop()`. */
export async function startContentServer(folder, flags = []) {
  const standin = await startStandin('content-server-standin', [
    '--root',
    folder,
    '--quiet',
    ...flags,
  ]);
  return {
    ...standin,
    /** The paths of every request served so far, in order. */
    async requestedPaths() {
      const log = await (await fetch(`${standin.baseUrl}/__control/log`)).json();
      return log.map((request) => request.path);
    },
  };
}

/** The page's address with the content server override. */
export const pageUrl = (contentServer) =>
  `http://app.localhost/?contentServer=${encodeURIComponent(contentServer)}`;

/** Waits for the home screen with a lesson of the map (the first one) ready to tap. */
export async function waitForHome(page, lessonId = '1.1') {
  await page.getByRole('heading', { name: /^Chào .*! Hôm nay mình học gì nhỉ\? 🎉$/ }).waitFor();
  await page.locator(`[data-lesson-id="${lessonId}"]:enabled`).waitFor();
}

/** The active profile's id and the parsed records of the registry and its progress. */
export function readProfileRecords(page) {
  return page.evaluate(() => {
    const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
    const id = registry.activeProfileId;
    const progress = JSON.parse(localStorage.getItem(`profile:${id}:quillamo-lop1-progress`));
    const keys = Object.keys(localStorage).sort();
    return { id, registry, progress, keys };
  });
}

/** The page's local date as the stores write it, "YYYY-MM-DD". */
export const pageToday = (page) =>
  page.evaluate(() => {
    const d = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  });

/**
 * Replaces the active profile's progress record with `state` (missing fields
 * take their defaults) and reloads the page onto home, where `lessonId` is ready.
 */
export async function seedProgress(page, state, lessonId = '1.1') {
  await page.evaluate((seeded) => {
    const { activeProfileId } = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
    localStorage.setItem(
      `profile:${activeProfileId}:quillamo-lop1-progress`,
      JSON.stringify({
        state: { releaseInitialized: true, ...seeded },
        version: 0,
      }),
    );
  }, state);
  await page.reload();
  await waitForHome(page, lessonId);
}

/** Drags `source` onto the centre of `target` with the mouse, in small steps. */
export async function drag(page, source, target) {
  const from = await source.boundingBox();
  const to = await target.boundingBox();
  const start = { x: from.x + from.width / 2, y: from.y + from.height / 2 };
  const end = { x: to.x + to.width / 2, y: to.y + to.height / 2 };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 8, start.y + 8, { steps: 4 });
  await page.mouse.move(end.x, end.y, { steps: 12 });
  await page.mouse.move(end.x + 2, end.y + 2, { steps: 2 });
  await page.mouse.up();
  // The drag library swallows clicks for 50 ms after a drop; no hand taps that fast.
  await page.waitForTimeout(100);
}
