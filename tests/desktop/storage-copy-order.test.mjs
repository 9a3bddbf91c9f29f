// The copies of the store taken in one order whatever the clock says,
// through the real window (under Xvfb), on one family's data home: An (100
// coins) and Bình (200). An's progress is cut after the clock was set back
// 7 hours, then two years (the copies renamed to later times, as a clock
// that ran ahead named them), then beside two copies this data home never
// took, holding 1 coin for An, dated yesterday and 20 days ahead. Each time
// An has his 100 coins back from the newest copy the family's own starts
// took that holds them, and no start drops every copy. Prints where An's
// coins came from.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-copy-order.test.mjs
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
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
  progressKeyOf,
  progressState,
  RECORDS_BACK,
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
    setRecords(appData, { [progressKeyOf(AN)]: record(100).slice(0, 40) });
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
