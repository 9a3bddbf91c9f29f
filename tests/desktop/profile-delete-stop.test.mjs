// A child deleted in the parents' area, the window stopped (SIGKILL,
// SIGTERM) between the registry's write and the removal of the child's
// records, or at the removal of a copy aside, its page's thread held there
// by the scenario: after a restart every child listed has their records.
// Without a stop, nothing of the child is left in the storage file. Prints,
// per stop, the children listed without their records, and the keys of the
// child left after a deletion.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/profile-delete-stop.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { storeFile, writeStore } from './storageHome.mjs';
import {
  familyRecords,
  inventoryKeyOf,
  PROFILE,
  progressKeyOf,
  PROGRESS_KEY,
  recordsIn,
  REGISTRY_KEY,
  stopWhenHeld,
  storageWindows,
} from './storageLearner.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-profile-delete-'));
after(() => rmSync(work, { recursive: true, force: true }));
const appData = path.join(work, 'data', appIdentifier);
const windows = storageWindows(work, appData);

/**
 * Bé Na and three more children, each with their coins, an item and a copy
 * aside of a damaged progress record whose finding the family acknowledged;
 * one is deleted in each round.
 */
const CHILDREN = [PROFILE, 'p-stop-1', 'p-stop-2', 'p-stop-3'];
const coinsOf = (id) => 100 * (CHILDREN.indexOf(id) + 1);
const asideOf = (id) => `${progressKeyOf(id)}:unreadable:2026-02-01T00:00:00.000Z`;
const SEEN_KEY = 'quillamo-unreadable-seen';
const familyWithCopies = (ids) => ({
  ...familyRecords(ids.map((id, i) => ({ id, coins: coinsOf(id), item: `item-${i}` }))),
  ...Object.fromEntries(ids.map((id) => [asideOf(id), '{cut'])),
  [SEEN_KEY]: JSON.stringify({
    state: { seen: Object.fromEntries(ids.map((id) => [progressKeyOf(id), [asideOf(id)]])) },
    version: 0,
  }),
});
const storedChildren = familyWithCopies(CHILDREN);

const texts = `Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))`;
// With several children the page opens on who is learning.
const untilStarted = `if (!(await within(60000, () =>
  document.querySelector('[data-lesson-id]') || document.querySelector('main button[aria-current=true]'),
))) return 'no start';`;

/**
 * Deletes the child `deletes` through the parents' area; from the second
 * tap on, each call of the page's storage is noted, and at the first that
 * `holdAt` (an expression over `name` and `key`) matches, the page's thread
 * is held ("held", with the calls) until the test ends the window.
 */
const deleteScenario = (name, deletes, holdAt, on = windows) =>
  on.scenario(
    name,
    `${untilStarted}
const home = () => document.querySelector('[data-lesson-id]');
if (!home()) document.querySelector('main button[aria-current=true]').click();
if (!(await within(60000, home))) return 'no home';
const confirm = await deletionOf(${JSON.stringify(deletes)});
if (!confirm) return 'no confirmation';
const calls = [];
for (const name of ['setItem', 'removeItem']) {
  const original = Storage.prototype[name];
  Storage.prototype[name] = function (key, value) {
    original.call(this, key, value);
    calls.push(name === 'setItem' ? { name, key, value } : { name, key });
    if (${holdAt}) {
      note(JSON.stringify({ step: 'held', calls }));
      // Until the test ends the window; bounded, should it never come.
      for (const end = Date.now() + 600000; Date.now() < end; );
    }
  };
}
confirm.click();
return 'never held';`,
  );

/** Once home or the choice of child shows: every record stored. */
const readScenario = (name) =>
  windows.scenario(name, `${untilStarted}\nreturn JSON.stringify(${texts});`);

/** The listed children whose progress or inventory the records lack, or hold another child's. */
function childrenWithoutRecords(records) {
  const listed = JSON.parse(records[REGISTRY_KEY]).profiles.map((p) => p.id);
  return listed.filter((id) => {
    const progress = records[id === PROFILE ? PROGRESS_KEY : progressKeyOf(id)];
    return (
      !progress || JSON.parse(progress).state.coins !== coinsOf(id) || !records[inventoryKeyOf(id)]
    );
  });
}

const rows = [
  {
    signal: 'SIGKILL',
    deletes: 'p-stop-1',
    at: "name === 'removeItem'",
    step: 'at the first removal',
  },
  {
    signal: 'SIGKILL',
    deletes: 'p-stop-2',
    at: "name === 'removeItem' && key.includes(':unreadable:')",
    step: 'at the removal of a copy aside',
  },
  {
    signal: 'SIGTERM',
    deletes: 'p-stop-3',
    at: `key === ${JSON.stringify(REGISTRY_KEY)}`,
    step: "at the registry's write",
  },
];

test('a child deleted, the window stopped between the registry and the removals: every child listed keeps their records', async () => {
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), storedChildren);
  const figures = [];
  for (const [i, { signal, deletes, at, step }] of rows.entries()) {
    const window = windows.launch(deleteScenario(`delete-${i}`, deletes, at));
    try {
      await stopWhenHeld(window, appData, signal);
    } finally {
      await window.close();
    }
    const records = (await windows.run(readScenario(`read-${i}`))).scenario;
    const missing = childrenWithoutRecords(records);
    console.log(
      `${signal} ${step} deleting ${deletes}: ${missing.length} children listed without their records`,
    );
    figures.push({ signal, missing });
  }
  assert.deepEqual(
    figures.filter(({ missing }) => missing.length > 0),
    [],
  );
});

test('a child deleted: nothing of theirs is left in the storage file, copies aside and acknowledged findings included', async () => {
  const gone = 'p-stop-1';
  const home = path.join(work, 'whole');
  const appData = path.join(home, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), familyWithCopies([PROFILE, gone]));
  const whole = storageWindows(home, appData);
  const report = await whole.run(deleteScenario('delete-whole', gone, 'false', whole));
  assert.equal(report.scenario, 'never held');
  const records = recordsIn(storeFile(appData));
  const left = Object.keys(records).filter((key) => key.startsWith(`profile:${gone}:`));
  const seen = Object.keys(JSON.parse(records[SEEN_KEY]).state.seen);
  console.log(`keys of the deleted child left: ${left.length}; findings named: ${seen.length}`);
  assert.deepEqual(left, []);
  assert.deepEqual(seen, [PROGRESS_KEY]);
});
