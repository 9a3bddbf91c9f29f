// Prints, for the desktop window at GTK's double-click time of 400 ms, pressed
// through the X server, what a child's quick second try does after a wrong
// answer, aimed where the keys stood before it: in the maze, a wrong choice
// and the right one 300 ms later (does the door open?); in the treasure hunt,
// a wrong code and the right one retyped from 300 ms later, keys 250 ms
// apart (does the chest open?). Each try, what each press met, and the count
// of doors and chests opened. Not a pass/fail check.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node tests/desktop/measure-flash-presses.mjs [tries]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { answerQuestion, solveRiddle } from '../e2e/drivers/minigameSolver.mjs';
import { familyDesktop } from './doubleClickDesktop.mjs';
import { pageWatch, pressesLine, WATCH_PAGE } from './pageWatch.mjs';
import { xdotool } from './window.mjs';

const tries = Number(process.argv[2] ?? 3);
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-measure-flash-presses-'));
// A hand's pause before each try, longer than the flash and any wait of the page's.
const PAUSE_MS = 1500;
const AGAIN_MS = 300;
const KEY_GAP_MS = 250;
// What xdotool's move and click take between its presses here, taken off its
// sleeps so that the page hears the presses at the gaps above (it prints them).
const XDOTOOL_STEP_MS = 100;

/** From home to the mini-games, `game` started at "Dễ" (its intro first, if `intro`), then `state` watched. */
const gameScenario = (windows, name, { game, intro, state }) =>
  windows.scenario(
    name,
    `${WATCH_PAGE}
if (!(await toHome())) return 'no home';
const byText = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
const press = async (find, what) => {
  const target = await within(60000, find);
  if (!target) throw new Error('nothing to press for ' + what);
  target.click();
};
await press(() => [...document.querySelectorAll('aside nav button')].find((b) => b.textContent.includes('Mini-game')), 'the mini-games');
await press(() => [...document.querySelectorAll('button')].find((b) => b.textContent.includes(${JSON.stringify(game)})), 'the game');
${intro ? `await press(() => byText(${JSON.stringify(intro)}), 'the intro');` : ''}
await press(() => byText('Dễ'), 'the difficulty');
await within(60000, () => document.querySelector('[data-testid=question], [aria-label^="Rương"]'));
const question = () => document.querySelector('[data-testid=question]')?.textContent ?? null;
watchPage(() => (${state}));
await heldOpen();`,
  );

const MAZE_STATE = `{
  question: question(),
  choices: [...document.querySelectorAll('main .grid button')].map((b) => [Number(b.textContent), centre(b)]),
  doors: [...document.querySelectorAll('[aria-label="Cánh cửa"] li')].filter((li) => li.textContent === '✓').length,
}`;

const HUNT_STATE = `{
  question: question(),
  pad: Object.fromEntries([...document.querySelectorAll('main .grid button')].map((b) => [b.getAttribute('aria-label') ?? b.textContent, centre(b)])),
  chests: [...document.querySelectorAll('[aria-label^="Rương"]')].map((b) => ({ opened: b.disabled, at: centre(b) })),
  slots: document.querySelector('[data-testid=digit-slots]')?.textContent ?? null,
  back: byText('← Quay lại bản đồ') ? centre(byText('← Quay lại bản đồ')) : null,
}`;

/** xdotool's commands for clicks at `spots`, the next `gaps[i]` ms after the i-th. */
const clicksAt = (id, spots, gaps) =>
  spots.flatMap((at, i) => [
    'mousemove',
    '--window',
    id,
    at.x,
    at.y,
    'click',
    1,
    ...(i < gaps.length ? ['sleep', (gaps[i] - XDOTOOL_STEP_MS) / 1000] : []),
  ]);

/** The window of `scenario`, its id and its page's snapshots; `run(hand)` measures, and the window is closed after. */
async function withWindow(name, scenario, run) {
  const windows = familyDesktop(path.join(work, name), 400, [{ id: 'p-an', name: 'An' }]);
  const window = windows.launch(scenario(windows));
  try {
    const id = await window.windowId();
    const page = pageWatch(window);
    await page.next((seen) => seen.question !== null || seen.chests?.length > 0, 'the game');
    await sleep(PAUSE_MS);
    /**
     * Clicks at `spots` in one xdotool run; answers the page's snapshot once
     * it saw them all released and a hand's pause went by, so that what they
     * did shows.
     */
    const click = async (spots, gaps) => {
      const releases = page.latest().presses.length + spots.length;
      xdotool(...clicksAt(id, spots, gaps));
      await page.next((seen) => seen.presses.length === releases, `${releases} releases`);
      await sleep(PAUSE_MS);
      return page.latest();
    };
    return await run(page, click);
  } finally {
    await window.close();
  }
}

async function maze() {
  let opened = 0;
  await withWindow(
    'maze',
    (windows) => gameScenario(windows, 'maze', { game: 'Mê cung phép tính', state: MAZE_STATE }),
    async (page, click) => {
      for (let i = 1; i <= tries; i++) {
        const before = page.latest();
        const values = before.choices.map(([value]) => value);
        const right = answerQuestion(before.question, values);
        const wrong = before.choices.find(([value]) => value !== right);
        const aim = before.choices.find(([value]) => value === right);
        const seen = await click([wrong[1], aim[1]], [AGAIN_MS]);
        const door = seen.doors > before.doors;
        if (door) opened++;
        console.log(
          `maze try ${i}: ${before.question} ${wrong[0]}, then ${right}: ${pressesLine(seen.presses.slice(-2))}; door ${door ? 'opened' : 'shut'}`,
        );
      }
    },
  );
  console.log(
    `maze: the right answer ${AGAIN_MS} ms after a wrong one opened the door ${opened} of ${tries}`,
  );
}

/** A code of `right`'s length that no riddle takes (it starts with 0), its last digit unlike `right`'s first. */
const wrongCode = (right) =>
  `0${[...'123456789'].filter((d) => d !== right[0]).join('')}`.slice(0, right.length);

async function treasureHunt() {
  let opened = 0;
  await withWindow(
    'hunt',
    (windows) =>
      gameScenario(windows, 'hunt', {
        game: 'Săn kho báu',
        intro: 'Bắt đầu tìm mật mã! 💎',
        state: HUNT_STATE,
      }),
    async (page, click) => {
      for (let i = 1; i <= tries; i++) {
        const pad = await click([page.latest().chests[i - 1].at], []);
        const right = solveRiddle(pad.question);
        const wrong = wrongCode(right);
        const digits = [...wrong, ...right];
        const gaps = digits
          .slice(1)
          .map((_, k) => (k === wrong.length - 1 ? AGAIN_MS : KEY_GAP_MS));
        const seen = await click(
          digits.map((d) => pad.pad[d]),
          gaps,
        );
        const chest = seen.chests[i - 1]?.opened === true;
        if (chest) opened++;
        console.log(
          `hunt chest ${i}: ${wrong}, then ${right}: ${pressesLine(seen.presses.slice(-digits.length))}; chest ${chest ? 'opened' : `shut, the pad showing ${seen.slots}`}`,
        );
        if (!chest) await click([seen.back], []);
      }
    },
  );
  console.log(
    `treasure hunt: the code retyped ${AGAIN_MS} ms after a wrong one opened the chest ${opened} of ${tries}`,
  );
}

try {
  await maze();
  await treasureHunt();
} finally {
  rmSync(work, { recursive: true, force: true });
}
