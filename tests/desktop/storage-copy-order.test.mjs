// The copies of the store taken in one order whatever the clock says,
// through the real window (under Xvfb), on one family's data home: An (100
// coins) and Bình (200). An's progress is cut after the clock was set back
// 7 hours, then two years (the copies renamed to later times, as a clock
// that ran ahead named them), then beside two copies this data home never
// took, holding 1 coin for An, dated yesterday and 20 days ahead. Each time
// An has his 100 coins back from the newest copy the family's own starts
// took that holds them, and no start drops every copy. Then copies an older
// release took after the record, the record lost beside a copy planted far
// ahead, and a record that cannot be opened (a socket at its name): An
// comes back with what the family's newest copy holds, no sequence is
// taken twice, and the start that could take no copy says so in the save
// banner. Prints where An's coins came from.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-copy-order.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import {
  copiesFolder,
  copyName,
  newestHolding,
  redateCopies,
  startToHome,
} from './storageCopies.mjs';
import { setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  copiesIn,
  copyLabel,
  progressKeyOf,
  progressState,
  RECORDS_BACK,
  recordsIn,
  REGISTRY_KEY,
  storageWindows,
  timeAndDate,
} from './storageLearner.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-copy-order-'));
after(() => rmSync(top, { recursive: true, force: true }));

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const AN = 'p-1765000000000-1';
const BINH = 'p-1765000100000-2';
const record = (coins) => JSON.stringify({ state: progressState(coins), version: 0 });
const family = (anCoins) => ({
  [REGISTRY_KEY]: JSON.stringify({
    profiles: [
      { id: AN, name: 'An', avatar: null, createdAt: '2026-01-01' },
      { id: BINH, name: 'Bình', avatar: null, createdAt: '2026-01-01' },
    ],
    activeProfileId: AN,
  }),
  [progressKeyOf(AN)]: record(anCoins),
  [progressKeyOf(BINH)]: record(200),
});
const coinsOf = (records, id) => JSON.parse(records[progressKeyOf(id)]).state.coins;
const SERIES = 'copy-series.json';
const NO_COPY_BANNER =
  'Chưa sao lưu được tiến độ học của bé. Những gì bé học vẫn được lưu, nhưng lần mở này ứng dụng chưa tạo được bản sao lưu dữ liệu học tập của bé, nên nếu dữ liệu bị hỏng, những gì bé học từ lần sao lưu trước có thể không lấy lại được. Hãy đóng rồi mở lại ứng dụng; nếu vẫn thấy dòng này, hãy nhờ người rành máy tính xem thư mục learner-backups trong thư mục dữ liệu của ứng dụng.';

/** A data home under `top/name` whose copies are `copies` ([sequence, ms, An's coins]), the first recorded, and whose store holds An at `anCoins`. */
function plantedHome(name, copies, anCoins) {
  const work = path.join(top, name);
  const appData = path.join(work, 'data', appIdentifier);
  const folder = copiesFolder(appData);
  mkdirSync(folder, { recursive: true });
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  const names = copies.map(([sequence, ms, coins]) => {
    const copy = copyName(sequence, ms);
    writeStore(path.join(folder, copy), family(coins));
    return copy;
  });
  writeFileSync(
    path.join(folder, SERIES),
    JSON.stringify({ sequence: copies[0][0], copy: names[0] }),
  );
  writeStore(storeFile(appData), family(anCoins));
  return { place: { windows: storageWindows(work, appData) }, appData, folder, names };
}

const cutAn = (appData) => setRecords(appData, { [progressKeyOf(AN)]: record(100).slice(0, 40) });
const sequencesIn = (folder) => copiesIn(folder).map((name) => copyLabel(name).sequence);

test("An's progress cut after the clock was set back, and beside copies not of this data home: his coins come back from the family's newest copy holding them", async () => {
  const work = path.join(top, 'family');
  const appData = path.join(work, 'data', appIdentifier);
  const place = { windows: storageWindows(work, appData) };
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), family(100));
  await startToHome(place, 'sound');

  /** Cuts An's progress, starts, and checks he has his coins back from `from`. */
  const cutAndStart = async (what) => {
    const from = newestHolding(appData, progressKeyOf(AN));
    const before = copiesIn(copiesFolder(appData));
    cutAn(appData);
    const { told, records } = await startToHome(place, what);
    const kept = copiesIn(copiesFolder(appData)).filter((name) => before.includes(name));
    console.log(
      `${what}: An has ${coinsOf(records, AN)} coins, from ${from.name}; ${kept.length} of ${before.length} copies kept`,
    );
    assert.deepEqual([coinsOf(records, AN), coinsOf(records, BINH)], [100, 200]);
    assert.equal(told[0], RECORDS_BACK);
    assert.ok(told[1].includes(timeAndDate(from.takenAtMs)), told[1]);
    assert.ok(kept.includes(from.name), `${from.name} kept`);
  };

  // A clock that ran ahead, put right: every copy is dated after this start.
  redateCopies(appData, 7 * HOUR);
  await cutAndStart('the clock set back 7 hours');
  // A dead battery: two years back.
  redateCopies(appData, 730 * DAY);
  await cutAndStart('the clock set back two years');

  const strays = [copyName(999999, Date.now() - DAY), copyName(999998, Date.now() + 20 * DAY)];
  for (const name of strays) writeStore(path.join(copiesFolder(appData), name), family(1));
  await cutAndStart('beside two copies not of this data home');
  for (const name of strays) assert.ok(existsSync(path.join(copiesFolder(appData), name)), name);
});

test("copies an older release took after the record, then the record lost beside a copy planted far ahead: An's cut progress comes back from the family's newest copy", async () => {
  const now = Date.now();
  // The record at 5 (An 150); an older release's two sessions took 6 and 7 (An 200) and left the store at 250.
  const { place, appData, folder, names } = plantedHome(
    'older-release',
    [
      [5, now - 3 * HOUR, 150],
      [6, now - 2 * HOUR, 150],
      [7, now - HOUR, 200],
    ],
    250,
  );
  cutAn(appData);
  const behind = await startToHome(place, 'record behind');
  console.log(
    `record behind: An has ${coinsOf(behind.records, AN)} coins; copies ${sequencesIn(folder)}`,
  );
  assert.equal(coinsOf(behind.records, AN), 200);
  assert.equal(new Set(sequencesIn(folder)).size, sequencesIn(folder).length);
  assert.equal(Math.max(...sequencesIn(folder)), 8);
  assert.ok(existsSync(path.join(folder, names[2])), names[2]);

  rmSync(path.join(folder, SERIES));
  const planted = path.join(folder, copyName(999999, Date.now() - DAY));
  writeStore(planted, family(1));
  cutAn(appData);
  const lost = await startToHome(place, 'record lost');
  const recorded = JSON.parse(readFileSync(path.join(folder, SERIES), 'utf8')).sequence;
  console.log(`record lost: An has ${coinsOf(lost.records, AN)} coins; recorded ${recorded}`);
  assert.equal(coinsOf(lost.records, AN), 200);
  assert.equal(recorded, 9);
  assert.equal(coinsOf(recordsIn(planted), AN), 1);
});

test('a series record that cannot be opened: the first start takes no copy and says so in the save banner, the next takes its copy, holding what An made', async () => {
  const { place, appData, folder } = plantedHome('unreadable', [[1, Date.now() - HOUR, 100]], 100);
  const newestCoins = () => coinsOf(recordsIn(path.join(folder, copiesIn(folder).at(-1))), AN);
  for (const [coins, bannerMs, banner, copied] of [
    [110, 30000, NO_COPY_BANNER, 100],
    [120, 0, null, 120],
  ]) {
    // A socket at the record's name: opening it fails, for root too.
    rmSync(path.join(folder, SERIES), { force: true });
    execFileSync(
      'python3',
      ['-c', `import socket; socket.socket(socket.AF_UNIX).bind("${SERIES}")`],
      {
        cwd: folder,
      },
    );
    setRecords(appData, { [progressKeyOf(AN)]: record(coins) });
    const started = await startToHome(place, `unreadable ${coins}`, '', bannerMs);
    console.log(
      `An at ${coins}, the record unreadable: banner ${Boolean(started.banner)}, newest copy An ${newestCoins()}`,
    );
    assert.equal(started.banner, banner);
    assert.equal(coinsOf(started.records, AN), coins);
    assert.equal(newestCoins(), copied);
  }
});
