// Deleting a child in the parents' area, pressed as a hand presses, through
// the X server, with the desktop's double-click time (GTK's settings file) at
// 0, 400 and 10,000 ms, in a family of three: a double-click on "🗑 Xoá hồ sơ"
// deletes nothing; a click as soon as the button it armed takes one deletes,
// though at 10,000 ms the engine still counts it into the multi-click; Return
// held down on another child's button deletes nothing, its repeats reaching
// the armed button; Escape puts that button back. Prints, per time, what the
// page saw: the time the shell told it, when each click came and how the
// engine counted it, and the repeats of Return.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/profile-delete-presses.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { DOUBLE_CLICK, familyDesktop } from './doubleClickDesktop.mjs';
import { WATCH_PAGE } from './pageWatch.mjs';
import { PROFILE, scenarioNote } from './storageLearner.mjs';
import { xdotool } from './window.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-profile-delete-presses-'));
after(() => rmSync(top, { recursive: true, force: true }));

const CLICKED = 'p-presses-2';
const HELD = 'p-presses-3';
// The longest double-click time tried: the engine counts the deleting click
// into the multi-click, and the page's wait is far shorter.
const LONGEST_MS = 10000;
// Repeats of Return the armed button must take before the key comes up.
const ARMED_REPEATS = 3;

/**
 * Goes to the parents' area, notes where the clicked child's button stands
 * ("ready"), and once the double-click has armed it and a click counts,
 * "armed"; once that click has come, puts the keyboard on the held child's
 * button ("hold"), and once Return's repeats reach it armed, notes "held".
 * Answers, after Escape, what it saw.
 */
const pressesScenario = (windows) =>
  windows.scenario(
    'presses',
    `${WATCH_PAGE}
const IDLE = '🗑 Xoá hồ sơ';
const rowOf = (id) => document.querySelector('[data-testid="profile-' + id + '"]');
const deleteButtonOf = (id) => [...rowOf(id).querySelectorAll('button')].find((b) => b.textContent === IDLE);
if (!(await toHome())) return 'no home';
const tag = document.querySelector('meta[name="quillamo-double-click-ms"]')?.content ?? null;
if (!(await parentsRowOf(${JSON.stringify(CLICKED)}))) return 'no parents area';
const clicked = deleteButtonOf(${JSON.stringify(CLICKED)});
const armed = (button) => button.textContent !== IDLE && !button.hasAttribute('aria-disabled');
const held = deleteButtonOf(${JSON.stringify(HELD)});
// Heard as they bubble to the window, after the page's own handlers; whether
// a click deleted is read once the renders it caused are done.
const clicks = [];
window.addEventListener('click', (event) => {
  if (!clicked.contains(event.target)) return;
  const click = { at: event.timeStamp, detail: event.detail };
  clicks.push(click);
  setTimeout(() => (click.kept = rowOf(${JSON.stringify(CLICKED)}) !== null));
});
let repeats = 0;
let armedRepeats = 0;
window.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || !event.repeat) return;
  repeats += 1;
  if (armed(held)) armedRepeats += 1;
});
const seen = () => JSON.stringify({
  tag, clicks, repeats, armedRepeats,
  heldKept: rowOf(${JSON.stringify(HELD)}) !== null,
  disarmed: held.textContent === IDLE,
});
clicked.scrollIntoView({ block: 'center' });
// Aimed once the page has settled around it, so the hand meets it where it stays.
await standingStill(clicked);
const box = clicked.getBoundingClientRect();
note(JSON.stringify({ step: 'ready', x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) }));
if (!(await within(60000, () => clicks.length >= 2))) return seen();
// Ready once the wait has passed since the double-click's second click.
if (!(await within(60000, () => armed(clicked)))) return seen();
note(JSON.stringify({ step: 'armed' }));
if (!(await within(60000, () => clicks.length >= 3))) return seen();
held.focus();
note(JSON.stringify({ step: 'hold' }));
await within(60000, () => armedRepeats >= ${ARMED_REPEATS} || !rowOf(${JSON.stringify(HELD)}));
if (armedRepeats < ${ARMED_REPEATS}) return seen();
note(JSON.stringify({ step: 'held' }));
await within(60000, () => held.textContent === IDLE || !rowOf(${JSON.stringify(HELD)}));
await within(60000, () => clicks.every((click) => 'kept' in click));
return seen();`,
  );

/** A family of three on a data home of its own, whose desktop tells GTK `doubleClickMs`. */
const family = (doubleClickMs) =>
  familyDesktop(
    path.join(top, String(doubleClickMs)),
    doubleClickMs,
    [PROFILE, CLICKED, HELD].map((id) => ({ id, coins: 100 })),
  );

/** Makes the presses in a window of `windows`; answers what its page saw. */
async function press(windows) {
  const window = windows.launch(pressesScenario(windows));
  try {
    const id = await window.windowId();
    const ready = await scenarioNote(window, (n) => n.step === 'ready', 'the parents area');
    xdotool('windowfocus', '--sync', id);
    // One process moves the pointer and clicks twice, in that order and as
    // close together as a hand's clicks, however busy the machine. (A move
    // with --sync to where the previous window left the pointer would wait
    // out xdotool's own bound.)
    xdotool('mousemove', '--window', id, ready.x, ready.y, ...DOUBLE_CLICK);
    // At once: the longer the wait, the likelier the engine stops counting
    // this click into the double-click.
    await scenarioNote(window, (n) => n.step === 'armed', 'the double-click arming the button');
    xdotool('click', 1);
    await scenarioNote(window, (n) => n.step === 'hold', 'the deleting click');
    xdotool('keydown', 'Return');
    try {
      await scenarioNote(window, (n) => n.step === 'held', "Return's repeats on the armed button");
    } finally {
      xdotool('keyup', 'Return');
    }
    xdotool('key', 'Escape');
    return (await window.report()).scenario;
  } finally {
    await window.close();
  }
}

for (const doubleClickMs of [0, 400, LONGEST_MS]) {
  test(`double-click time ${doubleClickMs} ms: a double-click and Return held delete nothing, a click once armed deletes, Escape disarms`, async () => {
    const seen = await press(family(doubleClickMs));
    assert.ok(seen.clicks, JSON.stringify(seen));
    const clicksAt = seen.clicks.map((click) => Math.round(click.at - seen.clicks[0].at));
    console.log(
      `${doubleClickMs} ms: the page was told ${seen.tag} ms; the clicks at ${clicksAt.join(', ')} ms, ` +
        `counted ${seen.clicks.map((click) => click.detail).join(', ')} by the engine; ` +
        `${seen.repeats} repeats of Return, ${seen.armedRepeats} on the armed button`,
    );
    assert.deepEqual(
      {
        tag: seen.tag,
        kept: seen.clicks.map((click) => click.kept),
        heldKept: seen.heldKept,
        disarmed: seen.disarmed,
      },
      { tag: String(doubleClickMs), kept: [true, true, false], heldKept: true, disarmed: true },
    );
    if (doubleClickMs === LONGEST_MS) {
      // Counted 1, the click tested nothing the shorter times do not.
      assert.ok(
        seen.clicks[2].detail >= 2,
        `the engine counted the deleting click ${seen.clicks[2].detail}: not into the multi-click`,
      );
    }
  });
}
