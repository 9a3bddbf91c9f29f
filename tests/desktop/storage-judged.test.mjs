// Every stored record judged alike, through the real window (under Xvfb),
// each case on a data home of its own: the single-child records damaged
// before their move come back from the copy a start took; an absent
// registry comes back with its names and pictures, whether it went a day or
// an hour after the copy holding it was taken; a field this release
// does not know, or one a record lacks with no copy holding it, is no
// damage and loses nothing; a text the quota refuses is never told as put
// back, nor as beyond every copy; forged keys and a deletion stopped after
// the registry list no child; a registry cut mid-text still gives the names
// and pictures it holds whole, with no copy holding it whole or over a copy
// from before a child was added, and one cut after its whole list is told
// as read back whole. Prints the coins kept, the children listed
// and the start over forged keys.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-judged.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { redateCopies, startToHome as start } from './storageCopies.mjs';
import { fillQuota, QUOTA_PAD_KEY, setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  inventoryKeyOf,
  newestCopyTime,
  progressKeyOf,
  progressState,
  RECORDS_BACK,
  REGISTRY_KEY,
  stopWhenHeld,
  storageWindows,
  timeAndDate,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-judged-'));
after(() => rmSync(top, { recursive: true, force: true }));

const NOT_PUT_BACK = 'không lấy lại được từ bản sao lưu tự động nào';
const PUT_BACK = 'đã được lấy lại';
const SINGLE_PROGRESS = 'quillamo-lop1-progress';
const SINGLE_INVENTORY = 'quillamo-lop1-inventory';
const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const CHI = 'p-1765000200000-3';
const DUNG = 'p-1765000300000-4';
const record = (state) => JSON.stringify({ state, version: 0 });
const HAT = record({
  ownedItemIds: ['hat'],
  equipped: { look: 'hat', background: null, pet: null },
});
const registryOf = (...children) =>
  JSON.stringify({
    profiles: children.map(([id, name, avatar]) => ({ id, name, avatar, createdAt: '2026-01-01' })),
    activeProfileId: children[0][0],
  });

/** A data home holding `records`, and its windows. */
function home(name, records) {
  const work = path.join(top, name);
  const appData = path.join(work, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), records);
  return { work, appData, windows: storageWindows(work, appData) };
}

/** The notice opens on what came back and tells one record, put back from the copy taken at `takenAtMs`. */
function assertPutBack(told, takenAtMs) {
  assert.equal(told[0], RECORDS_BACK);
  assert.equal(told.length, 2);
  assert.ok(told[1].includes(timeAndDate(takenAtMs)) && !told[1].includes(NOT_PUT_BACK), told[1]);
}

const stateOf = (records, key) => JSON.parse(records[key]).state;
const listed = (records) => JSON.parse(records[REGISTRY_KEY]).profiles;
const namesAndPictures = (profiles) => profiles.map(({ name, avatar }) => [name, avatar]);
const shown = (profiles) => profiles.map(({ name, avatar }) => `${name} (${avatar})`).join(', ');

test('the single-child records, one cut after a start copied them: put back before their move, Lan keeps 480 coins and the hat', async () => {
  // As the single-child release wrote them: the child's name in the progress record, no release flag.
  const { releaseInitialized: _, ...older } = progressState(480);
  const single = {
    [SINGLE_PROGRESS]: record({ ...older, childName: 'Lan' }),
    [SINGLE_INVENTORY]: HAT,
  };
  for (const [i, cut] of [SINGLE_PROGRESS, SINGLE_INVENTORY].entries()) {
    const place = home(`single-${i}`, single);
    // The start's copy, taken before the page moves them, holds them whole.
    await start(place, 'moved');
    const takenAtMs = newestCopyTime(place.appData);
    const file = storeFile(place.appData);
    for (const end of ['', '-wal', '-shm']) rmSync(file + end, { force: true });
    writeStore(file, { ...single, [cut]: single[cut].slice(0, 40) });
    const { told, records } = await start(place, 'cut');
    const [lan, ...others] = listed(records);
    const coins = stateOf(records, progressKeyOf(lan.id)).coins;
    console.log(`${cut} cut before the move: ${lan.name} has ${coins} coins`);
    assert.deepEqual([lan.name, others.length, coins], ['Lan', 0, 480]);
    assert.deepEqual(stateOf(records, inventoryKeyOf(lan.id)).ownedItemIds, ['hat']);
    assertPutBack(told, takenAtMs);
  }
});

test("the registry gone beside the children's records: back from the copy with every name and picture", async () => {
  const family = {
    [REGISTRY_KEY]: registryOf([AN, 'An', 'an.png'], [BINH, 'Bình', 'binh.png']),
    [progressKeyOf(AN)]: record(progressState(100)),
    [progressKeyOf(BINH)]: record(progressState(200)),
  };
  const place = home('registry', family);
  await start(place, 'sound');
  // Dated a day back, as if an earlier day's start took them: a start
  // keeps one copy a day, the newest, unless it is pinned.
  redateCopies(place.appData, -86_400_000);
  const takenAtMs = newestCopyTime(place.appData);
  setRecords(place.appData, { [REGISTRY_KEY]: null });
  const { told, records } = await start(place, 'absent');
  const names = namesAndPictures(listed(records));
  console.log(`registry absent: ${names.map(([name]) => name).join(', ')} listed`);
  assert.deepEqual(names, [
    ['An', 'an.png'],
    ['Bình', 'binh.png'],
  ]);
  assertPutBack(told, takenAtMs);
});

test('the registry removed between two starts of one day: back from the copy of that day with every name, in a family of two and of four', async () => {
  const children = [
    [AN, 'An', 100],
    [BINH, 'Bình', 200],
    [CHI, 'Chi', 300],
    [DUNG, 'Dũng', 400],
  ];
  for (const count of [2, 4]) {
    const family = children.slice(0, count);
    const place = home(`registry-same-day-${count}`, {
      [REGISTRY_KEY]: registryOf(...family.map(([id, name]) => [id, name, null])),
      ...Object.fromEntries(
        family.map(([id, , coins]) => [progressKeyOf(id), record(progressState(coins))]),
      ),
    });
    await start(place, 'sound');
    const takenAtMs = newestCopyTime(place.appData);
    setRecords(place.appData, { [REGISTRY_KEY]: null });
    const { told, records } = await start(place, 'absent');
    const names = listed(records).map(({ name }) => name);
    console.log(`registry removed the same day, ${count} children: ${names.join(', ')} listed`);
    assert.deepEqual(
      names,
      family.map(([, name]) => name),
    );
    assertPutBack(told, takenAtMs);
  }
});

test('the registry cut mid-text on the first day, no copy holding it whole: the names and pictures it holds whole come back', async () => {
  const whole = registryOf(
    [AN, 'An', 'an.png'],
    [BINH, 'Bình', 'binh.png'],
    [CHI, 'Chi', 'chi.png'],
  );
  // Cut in Chi's picture: her id and name are whole, her picture is not.
  const cut = whole.slice(0, whole.indexOf('chi.png') + 3);
  const place = home('registry-cut', {
    [REGISTRY_KEY]: cut,
    [progressKeyOf(AN)]: record(progressState(100)),
    [progressKeyOf(BINH)]: record(progressState(200)),
    [progressKeyOf(CHI)]: record(progressState(300)),
  });
  const { told, records } = await start(place, 'cut');
  const aside = Object.keys(records).filter((key) => key.startsWith(`${REGISTRY_KEY}:unreadable:`));
  console.log(`registry cut mid-text: ${shown(listed(records))} listed`);
  assert.deepEqual(namesAndPictures(listed(records)), [
    ['An', 'an.png'],
    ['Bình', 'binh.png'],
    ['Chi', null],
  ]);
  assert.deepEqual(
    aside.map((key) => records[key]),
    [cut],
  );
  assert.ok(told?.length > 0);
});

test('the registry cut mid-text after Chi was added, the copy knowing An and Bình only: Chi keeps her name, her picture and her coins; cut again after the whole list, told as read back whole', async () => {
  const family = [
    [AN, 'An', 'an.png'],
    [BINH, 'Bình', 'binh.png'],
  ];
  const copied = registryOf(...family);
  const place = home('registry-cut-after-copy', {
    [REGISTRY_KEY]: copied,
    [progressKeyOf(AN)]: record(progressState(100)),
    [progressKeyOf(BINH)]: record(progressState(200)),
  });
  await start(place, 'sound');
  const takenAtMs = newestCopyTime(place.appData);
  // Chi added and played in that run, before any other copy; then the list
  // cut after her profile, before the active child.
  const whole = registryOf(...family, [CHI, 'Chi', 'chi.png']);
  const cut = whole.slice(0, whole.indexOf('}', whole.indexOf('chi.png')) + 1);
  setRecords(place.appData, {
    [REGISTRY_KEY]: cut,
    [progressKeyOf(CHI)]: record(progressState(300)),
  });
  const { told, records } = await start(place, 'cut');
  const coins = stateOf(records, progressKeyOf(CHI)).coins;
  console.log(
    `registry cut after Chi was added: ${shown(JSON.parse(copied).profiles)} in the copy → ${shown(listed(records))} listed, Chi has ${coins} coins`,
  );
  assert.deepEqual(namesAndPictures(listed(records)), [
    ['An', 'an.png'],
    ['Bình', 'binh.png'],
    ['Chi', 'chi.png'],
  ]);
  assert.equal(coins, 300);
  // The copy stands for whatever followed her in the list.
  assertPutBack(told, takenAtMs);

  // Cut again, after the whole list this time: no child lost, none from a copy.
  const stored = records[REGISTRY_KEY];
  const afterList = stored.slice(
    0,
    stored.indexOf('"activeProfileId"') + '"activeProfileId":"p-'.length,
  );
  setRecords(place.appData, { [REGISTRY_KEY]: afterList });
  const again = await start(place, 'cut-after-list');
  console.log(
    `registry cut after the whole list: ${shown(listed(again.records))} listed, told: ${again.told.join(' ')}`,
  );
  assert.deepEqual(namesAndPictures(listed(again.records)), namesAndPictures(listed(records)));
  assert.deepEqual(again.told, [
    'Dữ liệu học tập của bé vẫn còn nguyên.',
    'Danh sách hồ sơ của các bé bị hỏng, nhưng hồ sơ của từng bé vẫn còn đọc được đầy đủ.',
  ]);
});

test('a field this release does not know, and one a record lacks that no copy holds: no damage, nothing lost or told', async () => {
  const lesson = curriculum['1'][0].lessons[0].id;
  const later = {
    ...progressState(555),
    lessons: { [lesson]: { completed: true, bestScore: 1, stars: 3, completedAt: '2026-02-01' } },
    duaTinhNhamBestScore: { de: 4, vua: 0, kho: 0, sieu: 9 },
  };
  const { releaseInitialized: _, ...withoutFlag } = progressState(480);
  const cases = [
    ['unknown members', record(later), { coins: 555, lessons: later.lessons }],
    // The first-run reset would have cleared the coins and the hat.
    ['no release flag', record(withoutFlag), { coins: 480 }],
  ];
  for (const [i, [what, text, kept]] of cases.entries()) {
    const place = home(`fields-${i}`, {
      [REGISTRY_KEY]: registryOf([AN, 'An', null]),
      [progressKeyOf(AN)]: text,
      [inventoryKeyOf(AN)]: HAT,
    });
    const { told, records } = await start(place, 'start');
    const progress = stateOf(records, progressKeyOf(AN));
    console.log(`${what}: ${progress.coins} coins kept`);
    assert.equal(told, null);
    assert.deepEqual(
      Object.fromEntries(Object.keys(kept).map((field) => [field, progress[field]])),
      kept,
    );
    assert.deepEqual(stateOf(records, inventoryKeyOf(AN)).ownedItemIds, ['hat']);
  }
});

test('the text from the copy refused by the quota: never told as put back, nor as beyond every copy; put back once there is room', async () => {
  // Many lessons, so the text from the copy outgrows the room left.
  const lessons = Object.fromEntries(
    ['1', '2', '3'].flatMap((grade) =>
      curriculum[grade].flatMap((topic) =>
        topic.lessons.map((l) => [l.id, { completed: true, bestScore: 1, stars: 3 }]),
      ),
    ),
  );
  const whole = record({ ...progressState(480), lessons });
  const place = home('quota', {
    [REGISTRY_KEY]: registryOf([AN, 'An', null]),
    [progressKeyOf(AN)]: whole,
  });
  await start(place, 'sound');
  const cut = whole.slice(0, 40);
  setRecords(place.appData, { [progressKeyOf(AN)]: cut });
  fillQuota(storeFile(place.appData), 1000);
  assert.ok(whole.length > 2000);
  const full = await start(place, 'full');
  assert.equal(full.records[progressKeyOf(AN)], cut);
  assert.ok(full.banner);
  const waits = full.told.join(' ');
  assert.ok(!waits.includes(PUT_BACK) && !waits.includes(NOT_PUT_BACK), waits);

  const roomy = await start(
    place,
    'room',
    `localStorage.removeItem(${JSON.stringify(QUOTA_PAD_KEY)});`,
  );
  assert.equal(stateOf(roomy.records, progressKeyOf(AN)).coins, 480);
  assert.ok(roomy.told[0].includes(PUT_BACK));
});

test('3,000 forged keys beside a family without its registry, and a deletion stopped after the registry: no child more', async () => {
  const forged = Object.fromEntries(
    Array.from({ length: 3000 }, (_, i) => [`profile:f${i}:x`, '{}']),
  );
  const place = home('forged', {
    ...forged,
    [progressKeyOf(AN)]: record(progressState(100)),
    [progressKeyOf(BINH)]: record(progressState(200)),
  });
  const started = Date.now();
  const first = await start(place, 'forged');
  console.log(
    `3,000 forged keys: ${listed(first.records).length} children listed, home in ${Date.now() - started} ms`,
  );
  assert.deepEqual(
    listed(first.records).map((p) => p.id),
    [AN, BINH],
  );

  // Bình deleted in the parents' area, the window stopped (SIGKILL) once
  // the registry without Bình is stored, before any removal.
  const deletion = place.windows.scenario(
    'delete',
    `const home = () => document.querySelector('[data-lesson-id]');
const picker = await within(60000, () => home() || document.querySelector('main button[aria-current=true]'));
if (!home()) picker.click();
if (!(await within(60000, home))) return 'no home';
const confirm = await deletionOf(${JSON.stringify(BINH)});
if (!confirm) return 'no confirmation';
const calls = [];
const original = Storage.prototype.setItem;
Storage.prototype.setItem = function (key, value) {
  original.call(this, key, value);
  calls.push({ name: 'setItem', key, value });
  if (key === ${JSON.stringify(REGISTRY_KEY)}) {
    note(JSON.stringify({ step: 'held', calls }));
    for (const end = Date.now() + 600000; Date.now() < end; );
  }
};
confirm.click();
return 'never held';`,
  );
  const window = place.windows.launch(deletion);
  try {
    await stopWhenHeld(window, place.appData, 'SIGKILL');
  } finally {
    await window.close();
  }
  // The registry lost: back from a copy that lists Bình, then rebuilt with no copy left.
  for (const copies of ['kept', 'gone']) {
    if (copies === 'gone') rmSync(path.join(place.appData, 'learner-backups'), { recursive: true });
    setRecords(place.appData, { [REGISTRY_KEY]: null });
    const { records } = await start(place, `after-stop-${copies}`);
    const ids = listed(records).map((p) => p.id);
    console.log(`a deletion stopped, the registry lost, copies ${copies}: ${ids.length} listed`);
    assert.deepEqual(ids, [AN]);
  }
});
