// The records a start mends by themselves, through the real window (under
// Xvfb), on one data home: a family of two, An (100 coins, one lesson) and
// Bình (200), started once so that a copy of the store holds them whole.
// Then An's record, newer than that copy (130 coins, two lessons), holds a
// lesson entry lacking "completed", beside a note of deletions naming both
// children: the next start keeps her coins and lessons, removes no one and
// lets the note go, telling nothing.
// Then An's record, newer than that copy (130 coins, two lessons, a member
// nested 20,000 levels deep), lacks only its release flag, Bình's says the
// flag is false, and the deletion of a third child, Chi, stopped once the
// registry was stored without her: the next start keeps An's coins and
// lessons and Bình's coins, tells nothing, and removes Chi's records (the
// start after lets the note of her deletion go).
// Then An's record holds a member nested 60,000 levels deep, more than the
// page can write again: that start keeps it aside, tells it, and puts An's
// record back from the copy. Prints the figures of each start.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-records-mended.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  inventoryKeyOf,
  newestCopyTime,
  progressKeyOf,
  progressState,
  REGISTRY_KEY,
  storageWindows,
  timeAndDate,
} from './storageLearner.mjs';

const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const CHI = 'p-1765000200000-3';
const DELETIONS_KEY = 'quillamo-deleted-profiles';
const record = (state) => JSON.stringify({ state, version: 0 });
const registryOf = (...children) =>
  JSON.stringify({
    profiles: children.map(([id, name]) => ({ id, name, avatar: null, createdAt: '2026-01-01' })),
    activeProfileId: children[0][0],
  });

// An before (the copy's) and since: a second lesson, 30 coins more.
const since = progressState(130);
const [firstLesson] = Object.entries(since.lessons);
const before = { ...progressState(100), totalStars: 3, lessons: Object.fromEntries([firstLesson]) };
const { releaseInitialized: _, ...sinceWithoutFlag } = since;
/** `state` as a record whose first lesson entry holds a member nested `depth` levels deep. */
const nestedIn = (state, depth) =>
  record(state).replace('"stars":3', `"stars":3,"x":${'{"a":'.repeat(depth)}1${'}'.repeat(depth)}`);

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-records-'));
after(() => rmSync(work, { recursive: true, force: true }));
const appData = path.join(work, 'data', appIdentifier);
const windows = storageWindows(work, appData);

/**
 * A start that picks `child` among the children, goes to home, and answers
 * the coins home shows, the texts of the notice over home (null when none
 * shows once home has drawn, or, with `told`, once it shows) and every
 * stored record.
 */
const startScenario = (name, child, told = false) =>
  windows.scenario(
    name,
    `const home = () => document.querySelector('[data-lesson-id]');
const picker = await within(60000, () => home() || document.querySelector('main button[aria-current=true]'));
if (!home()) [...document.querySelectorAll('main li button')].find((b) => b.textContent.includes(${JSON.stringify(child)})).click();
if (!(await within(60000, home))) return 'no home';
const drawn = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const box = ${told} ? await within(60000, storageNotice) : (await drawn(), storageNotice());
const coins = [...document.querySelectorAll('aside span')].find((e) => e.textContent.startsWith('🪙 '));
return JSON.stringify({
  coins: coins && Number(coins.textContent.slice(3).replace(/\D/g, '')),
  told: box && [...box.querySelectorAll('p, li')].map((line) => line.innerText.trim()).join(' '),
  records: Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])),
});`,
  );
const start = async (name, child, told) =>
  (await windows.run(startScenario(name, child, told))).scenario;
const stateOf = (records, key) => JSON.parse(records[key]).state;

test('a missing field, a flag said false and a stopped deletion mended alone; a record no reader can write again kept aside and told', async () => {
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), {
    [REGISTRY_KEY]: registryOf([AN, 'An'], [BINH, 'Bình']),
    [progressKeyOf(AN)]: record(before),
    [progressKeyOf(BINH)]: record(progressState(200)),
  });
  await start('sound', 'An');

  // Since that copy: a second lesson whose entry lacks "completed", and a
  // note of deletions naming every listed child.
  const sinceLacking = record(since).replace(
    `"${Object.keys(since.lessons)[1]}":{"completed":true,`,
    `"${Object.keys(since.lessons)[1]}":{`,
  );
  assert.notEqual(sinceLacking, record(since));
  setRecords(appData, {
    [progressKeyOf(AN)]: sinceLacking,
    [DELETIONS_KEY]: record({ ids: [AN, BINH] }),
  });
  const lacking = await start('entry-lacking', 'An');
  const listed = JSON.parse(lacking.records[REGISTRY_KEY]).profiles.map(({ name }) => name);
  // Read so that what is gone prints as such.
  const keptOf = (id) => JSON.parse(lacking.records[progressKeyOf(id)] ?? '{}').state;
  const anLessons = Object.keys(keptOf(AN)?.lessons ?? {});
  const binhCoins = keptOf(BINH)?.coins;
  console.log(
    `An's entry lacking "completed": home shows ${lacking.coins} coins, ${anLessons.length} lessons; ` +
      `a note naming every child: ${listed.join(', ')} listed, Bình at ${binhCoins} coins`,
  );
  assert.equal(lacking.told, null);
  assert.deepEqual([lacking.coins, anLessons], [130, Object.keys(since.lessons)]);
  assert.deepEqual([listed, binhCoins], [['An', 'Bình'], 200]);
  assert.ok(!(DELETIONS_KEY in lacking.records));

  const an20000 = nestedIn(sinceWithoutFlag, 20_000);
  setRecords(appData, {
    [progressKeyOf(AN)]: an20000,
    [progressKeyOf(BINH)]: record({ ...progressState(200), releaseInitialized: false }),
    [REGISTRY_KEY]: registryOf([AN, 'An'], [BINH, 'Bình']),
    [DELETIONS_KEY]: record({ ids: [CHI] }),
    [progressKeyOf(CHI)]: record(progressState(300)),
    [inventoryKeyOf(CHI)]: record({
      ownedItemIds: ['hat'],
      equipped: { look: null, background: null, pet: null },
    }),
    [`${progressKeyOf(CHI)}:unreadable:2026-02-01T00:00:00.000Z`]: '{cut',
  });
  const mended = await start('mended', 'Bình');
  const an = stateOf(mended.records, progressKeyOf(AN));
  const binh = stateOf(mended.records, progressKeyOf(BINH));
  const chiLeft = Object.keys(mended.records).filter((key) => key.startsWith(`profile:${CHI}:`));
  console.log(
    `An lacking the flag: ${an.coins} coins, ${Object.keys(an.lessons).length} lessons; ` +
      `Bình's flag false: ${binh.coins} coins; Chi's deletion: ${chiLeft.length} keys left`,
  );
  assert.equal(mended.told, null);
  assert.deepEqual(
    [an.coins, Object.keys(an.lessons), an.releaseInitialized],
    [130, Object.keys(since.lessons), true],
  );
  // The deep member stays where it was.
  assert.ok(mended.records[progressKeyOf(AN)].includes(an20000.slice(30, -30)));
  assert.deepEqual([binh.coins, binh.releaseInitialized], [200, true]);
  assert.deepEqual(chiLeft, []);
  // The note goes at a start that finds nothing of Chi's left on disk.
  assert.ok(DELETIONS_KEY in mended.records);

  // The copy this start took holds An's record as it was found: 130 coins, two lessons.
  const copiedAtMs = newestCopyTime(appData);
  const an60000 = nestedIn(since, 60_000);
  setRecords(appData, { [progressKeyOf(AN)]: an60000 });
  const deep = await start('deep', 'An', true);
  const asides = Object.entries(deep.records).filter(([key]) =>
    key.startsWith(`${progressKeyOf(AN)}:unreadable:`),
  );
  console.log(
    `60,000 levels deep: ${asides.length} copy aside, told: ${deep.told !== null}, home shows ${deep.coins} coins`,
  );
  assert.deepEqual(
    asides.map(([, text]) => text === an60000),
    [true],
  );
  assert.ok(deep.told.includes(timeAndDate(copiedAtMs)), deep.told);
  assert.equal(deep.records[progressKeyOf(AN)], an20000);
  assert.equal(deep.coins, 130);
  assert.ok(!(DELETIONS_KEY in deep.records));
});
