// Records the page cannot read whole, through the real window (under Xvfb):
// a family of two, An (100 coins) and Bình (200), started once so that the
// copies of the store hold every record whole. A cut registry, a cut progress
// record and one of the wrong shape all come back from that copy, told
// together under its time; a field the registry does not know is no
// damage; a window stopped (SIGKILL) between keeping a damaged text aside and
// writing the restored one leaves the next start to restore and tell it;
// with no copy left, the registry is listed again from the children's
// records and a progress record keeps what could be read, and the notice
// says what the child may have lost.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-page-restore.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  newestCopyTime,
  progressKeyOf,
  progressState,
  putBackFrom,
  RECORDS_BACK,
  REGISTRY_KEY,
  stopWhenHeld,
  storageWindows,
} from './storageLearner.mjs';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const registry = {
  profiles: [
    { id: AN, name: 'An', avatar: null, createdAt: '2026-01-01' },
    { id: BINH, name: 'Bình', avatar: null, createdAt: '2026-01-02' },
  ],
  activeProfileId: AN,
};
// As the stores write it: no child's name in it.
const progress = (coins) => ({ state: progressState(coins), version: 0 });

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-page-restore-'));
after(() => rmSync(work, { recursive: true, force: true }));
const appData = path.join(work, 'data', appIdentifier);
const backups = path.join(appData, 'learner-backups');
const windows = storageWindows(work, appData);

/**
 * A start that goes on with the active child to home, then answers what the
 * notice over home says (null when it shows none) and every stored record;
 * with `understood`, taps "Đã hiểu".
 */
const startScenario = (name, { understood = false } = {}) =>
  windows.scenario(
    name,
    `const home = () => document.querySelector('[data-lesson-id]');
const picker = await within(60000, () => home() || document.querySelector('main button[aria-current=true]'));
if (!home()) picker.click();
if (!(await within(60000, home))) return 'no home';
const box = storageNotice();
const told = box && [...box.querySelectorAll('p, li')].map((line) => line.innerText.trim());
${understood ? "if (box) { button('Đã hiểu').click(); await within(60000, () => !storageNotice()); }" : ''}
return JSON.stringify({ told, records: Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])) });`,
  );

const start = async (name, options) => (await windows.run(startScenario(name, options))).scenario;
const coinsIn = (records, id) => JSON.parse(records[progressKeyOf(id)]).state.coins;
const listed = (records) => JSON.parse(records[REGISTRY_KEY]).profiles.map((p) => p.name);

before(async () => {
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), {
    [REGISTRY_KEY]: JSON.stringify(registry),
    [progressKeyOf(AN)]: JSON.stringify(progress(100)),
    [progressKeyOf(BINH)]: JSON.stringify(progress(200)),
  });
  // A start on the sound records: its copy holds them all.
  await start('sound');
});

test('a cut registry, a cut progress record and one of the wrong shape: back from the copy, each told', async () => {
  const takenAtMs = newestCopyTime(appData);
  const wrongShape = JSON.stringify({
    state: { ...progress(200).state, coins: 'hai trăm', lessons: 3 },
    version: 0,
  });
  setRecords(appData, {
    [REGISTRY_KEY]: JSON.stringify(registry).slice(0, 20),
    [progressKeyOf(AN)]: JSON.stringify(progress(100)).slice(0, 40),
    [progressKeyOf(BINH)]: wrongShape,
  });
  const { told, records } = await start('restored', { understood: true });
  assert.deepEqual(listed(records), ['An', 'Bình']);
  assert.deepEqual([coinsIn(records, AN), coinsIn(records, BINH)], [100, 200]);
  assert.deepEqual(told, [
    RECORDS_BACK,
    `Những phần sau ${putBackFrom(takenAtMs)}:`,
    'Danh sách hồ sơ của các bé',
    'Tiến độ học của An',
    'Tiến độ học của Bình',
    'Những gì bé học và những thay đổi sau lúc đó có thể không còn nữa.',
  ]);
  assert.ok(
    Object.entries(records).some(([k, v]) => k.includes(':unreadable:') && v === wrongShape),
  );

  // A field the registry does not know: kept, and nothing told.
  setRecords(appData, { [REGISTRY_KEY]: JSON.stringify({ ...registry, order: [BINH, AN] }) });
  const later = await start('unknown-field');
  assert.equal(later.told, null);
  assert.deepEqual(JSON.parse(later.records[REGISTRY_KEY]).order, [BINH, AN]);
});

test('stopped (SIGKILL) between keeping the damaged text aside and writing the restored one: the next start restores and tells', async () => {
  const cut = JSON.stringify(progress(200)).slice(0, 40);
  const key = progressKeyOf(BINH);
  // The start's restore run again over Bình's record cut meanwhile, the page
  // held at the restored record's write.
  const scenario = windows.scenario(
    'stop',
    `await within(60000, () => document.querySelector('[data-lesson-id]') || document.querySelector('main button'));
localStorage.setItem(${JSON.stringify(key)}, ${JSON.stringify(cut)});
const calls = [];
const original = Storage.prototype.setItem;
Storage.prototype.setItem = function (key, value) {
  if (key === ${JSON.stringify(key)}) {
    note(JSON.stringify({ step: 'held', calls }));
    for (const end = Date.now() + 600000; Date.now() < end; );
  }
  original.call(this, key, value);
  calls.push({ name: 'setItem', key, value });
};
const main = document.querySelector('script[type=module][src]').src;
const boot = /\\.\\/boot-[\\w-]+\\.js/.exec(await (await fetch(main)).text())[0];
await import(new URL(boot + '?again', main).href);
await within(60000, () => false);
return 'never held';`,
  );
  const window = windows.launch(scenario);
  try {
    const held = await stopWhenHeld(window, appData, 'SIGKILL');
    assert.ok(
      held.calls.some((call) => call.key.startsWith(`${key}:unreadable:`) && call.value === cut),
    );
  } finally {
    await window.close();
  }
  // The stopped start's copy holds Bình whole: the record was cut in its run.
  const takenAtMs = newestCopyTime(appData);
  const { told, records } = await start('after-stop', { understood: true });
  assert.equal(coinsIn(records, BINH), 200);
  assert.deepEqual(told, [
    RECORDS_BACK,
    `Tiến độ học của Bình ${putBackFrom(takenAtMs)}. Những gì bé học sau lúc đó có thể không còn nữa.`,
  ]);
  // Its damaged text kept aside once.
  const kept = Object.keys(records).filter((k) => k.startsWith(key) && records[k] === cut);
  assert.equal(kept.length, 1);
});

test('no copy holds them whole: every child listed from their records, the progress record keeps what it reads', async () => {
  rmSync(backups, { recursive: true, force: true });
  const wrongShape = { ...progress(100).state, coins: 'một trăm' };
  setRecords(appData, {
    [REGISTRY_KEY]: JSON.stringify(registry).slice(0, 20),
    [progressKeyOf(AN)]: JSON.stringify({ state: wrongShape, version: 0 }),
  });
  const { told, records } = await start('no-copy');
  assert.deepEqual(listed(records), ['Bé 1', 'Bé 2']);
  const an = JSON.parse(records[progressKeyOf(AN)]).state;
  assert.deepEqual([an.coins, an.lessons], [0, wrongShape.lessons]);
  assert.equal(coinsIn(records, BINH), 200);
  assert.deepEqual(told, [
    'Một phần dữ liệu học tập của bé phải bắt đầu lại.',
    'Những phần sau bị hỏng và không lấy lại được từ bản sao lưu tự động nào:',
    'Danh sách hồ sơ của các bé: đã được lập lại từ dữ liệu học tập của từng bé',
    'Tiến độ học của Bé 1: bé có thể đã mất một số xu, sao và bài đã học',
    'Phần còn đọc được vẫn được giữ.',
  ]);
});
