// Deleting a child in the parents' area, pressed as a hand presses, through
// the X server, with the desktop's double-click time (GTK's settings file) at
// 0, 400 and 10,000 ms, in a family of three: a double-click on "🗑 Xoá hồ sơ"
// deletes nothing; a click some 6 s after its first deletes, though at
// 10,000 ms the engine still counts it into the multi-click; Return held down
// on another child's button deletes nothing, its repeats reaching the armed
// button; Escape puts that button back. Prints, per time, what the page saw:
// the time the shell told it, when each click came and how the engine counted
// it, and the repeats of Return.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/profile-delete-presses.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { storeFile, writeStore } from './storageHome.mjs';
import { familyRecords, PROFILE, scenarioNote, storageWindows } from './storageLearner.mjs';
import { xdotool } from './window.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-profile-delete-presses-'));
after(() => rmSync(top, { recursive: true, force: true }));

const CLICKED = 'p-presses-2';
const HELD = 'p-presses-3';
// The user's rhythm: a second press this long after the first, shorter than
// the longest double-click time tried, longer than any wait of the page's.
const SECOND_PRESS_MS = 6000;
const DOUBLE_CLICK = ['click', '--repeat', 2, '--delay', 80, 1];
// Repeats of Return the armed button must take before the key comes up.
const ARMED_REPEATS = 3;

/**
 * Goes to the parents' area, notes where the clicked child's button stands
 * ("ready"), and once the double-click has reached it puts the keyboard on
 * the held child's ("hold"); once Return's repeats reach that button armed,
 * notes "held". Answers, after the deleting click and Escape, what it saw.
 */
const pressesScenario = (windows) =>
  windows.scenario(
    'presses',
    `const IDLE = '🗑 Xoá hồ sơ';
const rowOf = (id) => document.querySelector('[data-testid="profile-' + id + '"]');
const deleteButtonOf = (id) => [...rowOf(id).querySelectorAll('button')].find((b) => b.textContent === IDLE);
if (!(await toHome())) return 'no home';
const tag = document.querySelector('meta[name="quillamo-double-click-ms"]')?.content ?? null;
if (!(await parentsRowOf(${JSON.stringify(CLICKED)}))) return 'no parents area';
const clicked = deleteButtonOf(${JSON.stringify(CLICKED)});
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
  if (held.textContent !== IDLE && !held.hasAttribute('aria-disabled')) armedRepeats += 1;
});
const seen = () => JSON.stringify({
  tag, clicks, repeats, armedRepeats,
  heldKept: rowOf(${JSON.stringify(HELD)}) !== null,
  disarmed: held.textContent === IDLE,
});
clicked.scrollIntoView({ block: 'center' });
const box = clicked.getBoundingClientRect();
note(JSON.stringify({ step: 'ready', x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) }));
if (!(await within(60000, () => clicks.length >= 2))) return seen();
held.focus();
note(JSON.stringify({ step: 'hold' }));
await within(60000, () => armedRepeats >= ${ARMED_REPEATS} || !rowOf(${JSON.stringify(HELD)}));
if (armedRepeats < ${ARMED_REPEATS}) return seen();
note(JSON.stringify({ step: 'held' }));
// Escape comes after the last click: once the held button is back (or gone),
// every click has reached the page.
await within(60000, () => held.textContent === IDLE || !rowOf(${JSON.stringify(HELD)}));
await within(60000, () => clicks.every((click) => 'kept' in click));
return seen();`,
  );

/** A family of three on a data home of its own, whose desktop tells GTK `doubleClickMs`. */
function family(doubleClickMs) {
  const work = path.join(top, String(doubleClickMs));
  const appData = path.join(work, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(
    storeFile(appData),
    familyRecords([PROFILE, CLICKED, HELD].map((id) => ({ id, coins: 100 }))),
  );
  const config = path.join(work, 'config');
  mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
  writeFileSync(
    path.join(config, 'gtk-3.0', 'settings.ini'),
    `[Settings]\ngtk-double-click-time=${doubleClickMs}\n`,
  );
  return storageWindows(work, appData, { XDG_CONFIG_HOME: config });
}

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
    await scenarioNote(window, (n) => n.step === 'hold', 'the double-click');
    // Counted from when the page has shown the double-click, so that a busy
    // machine, slow to send it, can only make the next click later.
    const doubleClickedAt = Date.now();
    xdotool('keydown', 'Return');
    try {
      await scenarioNote(window, (n) => n.step === 'held', "Return's repeats on the armed button");
    } finally {
      xdotool('keyup', 'Return');
    }
    await sleep(doubleClickedAt + SECOND_PRESS_MS - Date.now());
    xdotool('click', 1);
    xdotool('key', 'Escape');
    return (await window.report()).scenario;
  } finally {
    await window.close();
  }
}

for (const doubleClickMs of [0, 400, 10000]) {
  test(`double-click time ${doubleClickMs} ms: a double-click and Return held delete nothing, a click 6 s on deletes, Escape disarms`, async () => {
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
  });
}
