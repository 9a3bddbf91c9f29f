// Prints how many real windows froze while a story's pages were turned fast,
// each turn as the page's narration starts: the web view's media engine can
// deadlock when an audio element still opening its clip is emptied or loaded
// again, and the page then stops answering. Run it when the audio library is
// upgraded (web/src/content/audioLibrary.ts reaches into its private
// members). Each window turns `turns` pages of a narrated story, forward to
// its last page and back, a random 0-80 ms after the page's clip starts to
// open; a window whose page has shown no turn for 60 s counts as frozen.
// Not a pass/fail check.
//
//   dbus-run-session --dbus-daemon=tests/desktop/quiet-dbus-daemon.sh -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node tests/desktop/measure-narration-freeze.mjs [windows] [turns]
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { launchWindow, webProcessesOf } from './window.mjs';

const windows = Number(process.argv[2] ?? 8);
const turns = Number(process.argv[3] ?? 40);
const STALL_MS = 60000;
const MAX_DELAY_MS = 80;

const sample = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../content/sample');
const stories = JSON.parse(readFileSync(path.join(sample, 'common', 'stories.json'), 'utf8'));
// Its pages are narrated by recordings.
const STORY = stories.find((story) => story.id === 'vuon-cam-cua-ba');

// In the page: opens the story from home, then turns its pages, noting each
// turn ({ turn, narrated, opening }: whether the page's clip had started to
// open, and whether it was still opening as the page turned).
const SCENARIO = `
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const within = async (ms, found) => {
  for (const end = Date.now() + ms; ; await sleep(20)) {
    const value = found();
    if (value || Date.now() >= end) return value || null;
  }
};
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
const pageShown = () => {
  const label = [...document.querySelectorAll('main p')].map((p) => p.textContent).find((t) => /^Trang \\d+\\/\\d+$/.test(t));
  return label ? label.match(/\\d+/g).map(Number) : null;
};
// Each clip the library starts to open, and the last of them.
let started = 0;
let clip = null;
const load = HTMLMediaElement.prototype.load;
HTMLMediaElement.prototype.load = function () {
  if (this.src.startsWith('blob:')) {
    started++;
    clip = this;
  }
  return load.call(this);
};
const stillOpening = (node) =>
  node !== null && node.readyState === HTMLMediaElement.HAVE_NOTHING && node.networkState === HTMLMediaElement.NETWORK_LOADING;
const nav = await within(60000, () => [...document.querySelectorAll('aside nav button')].find((b) => b.textContent.includes('Câu chuyện')));
if (!nav) return 'no home';
nav.click();
const cover = await within(60000, () => [...document.querySelectorAll('button')].find((b) => b.textContent.includes(${JSON.stringify(STORY.title)})));
if (!cover) return 'no story';
let before = started;
cover.click();
if (!(await within(60000, pageShown))) return 'no story page';
let forward = true;
for (let turn = 1; turn <= ${turns}; turn++) {
  const [shown, count] = pageShown();
  if (shown === count) forward = false;
  if (shown === 1) forward = true;
  const narrated = !!(await within(10000, () => started > before));
  await sleep(Math.random() * ${MAX_DELAY_MS});
  const opening = stillOpening(clip);
  before = started;
  const target = forward ? shown + 1 : shown - 1;
  // Pressed again should the page refuse a press that came too soon.
  do button(forward ? 'Trang sau →' : '← Trang trước')?.click();
  while (!(await within(2000, () => pageShown()?.[0] === target)));
  note(JSON.stringify({ turn, narrated, opening }));
}
return 'done';`;

/** One window's run: the turns its page noted, and whether it froze. */
async function runWindow(index) {
  const work = mkdtempSync(path.join(tmpdir(), 'quillamo-measure-narration-freeze-'));
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, SCENARIO);
  const window = launchWindow(work, `freeze-${index}`, {
    QUILLAMO_TEST_SEAMS: '1',
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    // A null audio sink and no sound card.
    GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX',
    ALSOFT_DRIVERS: 'none',
    ALSOFT_LOGLEVEL: '0',
    NO_AT_BRIDGE: '1',
  });
  const turned = () => window.notes().map((text) => JSON.parse(text));
  let frozen = false;
  try {
    for (let seen = 0, since = Date.now(); !existsSync(window.file); await sleep(200)) {
      const now = turned().length;
      if (now > seen) [seen, since] = [now, Date.now()];
      if (Date.now() - since > STALL_MS) {
        frozen = true;
        // Its page first: a page stuck in its media engine outlives the window.
        for (const page of webProcessesOf(window.pid)) process.kill(page, 'SIGKILL');
        process.kill(window.pid, 'SIGKILL');
        break;
      }
    }
    const answer = frozen ? 'frozen' : (await window.report()).scenario;
    return { answer, frozen, notes: turned() };
  } finally {
    await window.close();
    rmSync(work, { recursive: true, force: true, maxRetries: 5 });
  }
}

const runs = [];
for (let index = 1; index <= windows; index++) {
  const run = await runWindow(index);
  runs.push(run);
  const count = (key) => run.notes.filter((note) => note[key]).length;
  console.log(
    `window ${index}: ${run.answer}, ${run.notes.length} turns (${count('narrated')} as narration started, ${count('opening')} as its clip still opened)`,
  );
}
const total = (pick) => runs.reduce((sum, run) => sum + pick(run), 0);
console.log(
  `${total((run) => (run.frozen ? 1 : 0))} of ${windows} windows froze in ${total((run) => run.notes.length)} turns ` +
    `(${total((run) => run.notes.filter((note) => note.opening).length)} turned as the clip still opened)`,
);
