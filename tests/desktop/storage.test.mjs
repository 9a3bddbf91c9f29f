// The learner's storage through the real window (under Xvfb): a data home
// that fills up or turns read-only, a window killed just after a save, a
// damaged storage file. Nothing stored before is lost, and the family is
// told. One data home and one learner serve the whole file, in order.
//
// Each check of the host's side comes first; the texts the page shows (the
// save-fault banner, the restore notice on home) are checked after it, in
// assertions marked "page:".
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage.test.mjs
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { launchWindow } from './certificateWindow.mjs';
import {
  pressReturn,
  snapshot,
  storageHome,
  storeFile,
  untilReleased,
  untilStored,
} from './storageHome.mjs';

const PROFILE = 'p-storage';
const PROGRESS_KEY = `profile:${PROFILE}:quillamo-lop1-progress`;
const REGISTRY_KEY = 'quillamo-profiles-raw';
// A key of no store, so no store of the page writes it over.
const MARK_KEY = 'quillamo-storage-test';
const DISK_FULL_TEXT =
  'Máy đã hết chỗ trống nên chưa mở được dữ liệu học tập của bé. Hãy giải phóng ổ đĩa rồi mở lại ứng dụng.';
const READ_ONLY_TEXT =
  'Thư mục dữ liệu đang ở chế độ chỉ đọc nên chưa mở được dữ liệu học tập của bé. Hãy cho phép ghi vào thư mục dữ liệu rồi mở lại ứng dụng.';
const RESTORE_NOTICE = 'Dữ liệu học tập bị hỏng nên đã được khôi phục từ bản sao lúc';
const SAVE_FAULT_BANNER = 'Không lưu được tiến độ';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-'));
const home = storageHome(work);
after(() => {
  home.remove();
  rmSync(work, { recursive: true, force: true });
});

// A lesson of grade 1 and one of grade 2 done, so home offers both grades.
const lessons = Object.fromEntries(
  ['1', '2'].map((grade) => [
    curriculum[grade][0].lessons[0].id,
    { completed: true, bestScore: 1, stars: 3 },
  ]),
);

/** Writes a scenario (an async function body with `post` in scope) and answers its path. */
function scenario(name, body) {
  const file = path.join(work, `${name}.js`);
  writeFileSync(
    file,
    `const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const within = async (ms, found) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    const value = await found();
    if (value) return value;
  }
  return null;
};
const storageStatus = async () => JSON.parse(await post('learner_storage_status', {}));
${body}`,
  );
  return file;
}

/** The scenario that reads the learner back: records, the host's status and, within `noticeMs`, the restore notice. */
const readBack = (noticeMs) =>
  scenario(
    `read-${noticeMs}`,
    `const status = await storageStatus();
const notice = await within(${noticeMs}, () =>
  document.body.innerText.split('\\n').find((line) => line.startsWith(${JSON.stringify(RESTORE_NOTICE)})));
const records = Object.fromEntries(
  [${JSON.stringify(REGISTRY_KEY)}, ${JSON.stringify(PROGRESS_KEY)}, ${JSON.stringify(MARK_KEY)}].map((key) => [key, JSON.parse(localStorage.getItem(key))]));
return JSON.stringify({ status, notice, records });`,
  );

let runs = 0;
/** One run of the window to its probe's report; `scenarioFile` runs in the page. */
async function runWindow(scenarioFile, env = {}) {
  const window = launchWindow(work, `run-${++runs}`, {
    ...home.env,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenarioFile,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    ...env,
  });
  try {
    const report = await window.report();
    assert.equal(await window.exited, 0);
    return report;
  } finally {
    await closed(window);
  }
}

/** Closes the window and waits until its web view's processes have let go of the storage. */
async function closed(window) {
  await window.close();
  await untilReleased(home.appData);
}

/** The learner as it was stored: who, the coins, the lessons and the default grade. */
function learnerOf(records) {
  const progress = records[PROGRESS_KEY]?.state;
  return {
    profiles: records[REGISTRY_KEY]?.profiles?.map(({ id, name }) => ({ id, name })),
    coins: progress?.coins,
    lessons: progress?.lessons,
    defaultGrade: progress?.defaultGrade,
  };
}

const stored = {
  profiles: [{ id: PROFILE, name: 'Bé Na' }],
  coins: 480,
  lessons,
  defaultGrade: 1,
};

before(async () => {
  const registry = {
    profiles: [{ id: PROFILE, name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: PROFILE,
  };
  const progress = {
    state: {
      releaseInitialized: true,
      certificateSyncInitialized: true,
      tutorialShown: true,
      coins: 480,
      totalStars: 6,
      defaultGrade: 1,
      lessons,
    },
    version: 0,
  };
  const seeded = await runWindow(
    scenario(
      'seed',
      `localStorage.setItem(${JSON.stringify(REGISTRY_KEY)}, ${JSON.stringify(JSON.stringify(registry))});
localStorage.setItem(${JSON.stringify(PROGRESS_KEY)}, ${JSON.stringify(JSON.stringify(progress))});
return 'seeded';`,
    ),
  );
  assert.equal(seeded.scenario, 'seeded');
});

test('a full, then read-only data home: the window says so and writes nothing; it opens once the fault clears', async () => {
  home.fill(8);
  const before = snapshot(home.appData);
  const probe = path.join(work, `probe-${++runs}.json`);
  const window = launchWindow(work, String(runs), {
    ...home.env,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: readBack(0),
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  try {
    assert.deepEqual(await window.report(), {
      storage_fault: { text: DISK_FULL_TEXT, button: 'Thử lại', focused: true },
    });
    const id = await window.windowId();
    /** Presses "Thử lại" and answers the probe's next report. */
    const retry = () => {
      rmSync(probe);
      pressReturn(id);
      return window.report();
    };

    home.clear();
    home.readOnly();
    assert.deepEqual((await retry()).storage_fault?.text, READ_ONLY_TEXT);
    assert.deepEqual(snapshot(home.appData), before, 'nothing written while a fault stands');

    home.clear();
    const page = await retry();
    assert.equal(page.page?.mounted, true);
    assert.deepEqual(page.scenario.status, { saving: 'ok', restored_at_ms: null });
    assert.deepEqual(learnerOf(page.scenario.records), stored);
    assert.equal(await window.exited, 0);
  } finally {
    await closed(window);
  }
});

test('the disk fills while the window runs: saving is reported failed, and nothing stored is lost', async () => {
  // Stored once the page has asked the host before the fault; the disk fills then.
  const mark = JSON.stringify(`asked-before-the-disk-fills-${process.pid}`);
  const window = launchWindow(work, 'running', {
    ...home.env,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario(
      'running',
      `const before = await storageStatus();
localStorage.setItem(${JSON.stringify(MARK_KEY)}, ${JSON.stringify(mark)});
const during = await within(60000, async () => {
  const now = await storageStatus();
  return now.saving !== 'ok' && now;
});
// The child goes on: makes grade 2 the default, a store write that cannot be kept.
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
button('Lớp 2')?.click();
(await within(5000, () => button('Có, đặt mặc định')))?.click();
const banner = await within(10000, () =>
  [...document.querySelectorAll('[role=alert]')].map((e) => e.innerText).find((t) => t.startsWith(${JSON.stringify(SAVE_FAULT_BANNER)})));
return JSON.stringify({ before, during, banner });`,
    ),
  });
  let report;
  try {
    await untilStored(home.appData, mark);
    home.fill(0);
    report = await window.report();
    assert.equal(await window.exited, 0);
  } finally {
    await closed(window);
    home.clear();
  }
  assert.deepEqual(report.scenario.before, { saving: 'ok', restored_at_ms: null });
  assert.deepEqual(report.scenario.during, { saving: 'disk_full', restored_at_ms: null });

  const restarted = await runWindow(readBack(0));
  assert.deepEqual(restarted.scenario.status, { saving: 'ok', restored_at_ms: null });
  // The grade chosen during the fault may or may not have been kept; all else was.
  const learner = learnerOf(restarted.scenario.records);
  assert.ok([1, 2].includes(learner.defaultGrade), `default grade ${learner.defaultGrade}`);
  stored.defaultGrade = learner.defaultGrade;
  assert.deepEqual(learner, stored);

  assert.ok(report.scenario.banner, 'page: the save-fault banner');
});

test('the window killed with SIGKILL just after a save: the next start keeps the save and restores nothing', async () => {
  const mark = JSON.stringify(`saved-before-sigkill-${process.pid}`);
  const window = launchWindow(work, 'killed', {
    ...home.env,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario(
      'killed',
      `localStorage.setItem(${JSON.stringify(MARK_KEY)}, ${JSON.stringify(mark)});
await new Promise(() => undefined);`,
    ),
  });
  await untilStored(home.appData, mark);
  process.kill(window.pid, 'SIGKILL');
  await window.exited;
  const aside = () =>
    readdirSync(path.dirname(storeFile(home.appData))).filter((name) => name.includes('.damaged-'));
  const asideBefore = aside();

  // Started at once: the killed window's web view processes may still hold the store.
  const run = await runWindow(readBack(0));
  assert.deepEqual(run.scenario.status, { saving: 'ok', restored_at_ms: null });
  assert.equal(run.scenario.records[MARK_KEY], JSON.parse(mark));
  assert.deepEqual(learnerOf(run.scenario.records), stored);
  assert.deepEqual(aside(), asideBefore);
});

const damages = {
  'made empty': () => Buffer.alloc(0),
  'cut to half': (bytes) => bytes.subarray(0, bytes.length / 2),
  '4 KiB overwritten in its middle': (bytes) =>
    Buffer.from(bytes).fill(0xab, bytes.length / 2 - 2048, bytes.length / 2 + 2048),
  'given a zeroed header': (bytes) => Buffer.from(bytes).fill(0, 0, 100),
};

for (const [what, damage] of Object.entries(damages)) {
  test(`the storage file ${what}: the newest copy is put back and the family told`, async () => {
    const copies = readdirSync(path.join(home.appData, 'learner-backups')).sort();
    const newest = copies.at(-1);
    const [, stamp] = /^storage-(.*)\.sqlite$/.exec(newest);
    const copiedAt = Date.parse(stamp.replace(/T(\d\d)-(\d\d)-(\d\d)/, 'T$1:$2:$3'));
    const file = storeFile(home.appData);
    const damaged = damage(readFileSync(file));
    writeFileSync(file, damaged);
    const asideBefore = readdirSync(path.dirname(file)).filter((name) =>
      name.includes('.damaged-'),
    );

    const run = await runWindow(readBack(10000));
    assert.deepEqual(run.scenario.status, { saving: 'ok', restored_at_ms: copiedAt });
    assert.deepEqual(learnerOf(run.scenario.records), stored);
    const aside = readdirSync(path.dirname(file)).filter(
      (name) =>
        name.startsWith('app_localhost_0.localstorage.damaged-') && !asideBefore.includes(name),
    );
    assert.equal(aside.length, 1);
    assert.ok(readFileSync(path.join(path.dirname(file), aside[0])).equals(damaged));
    assert.ok(existsSync(path.join(home.appData, 'learner-backups', newest)));

    assert.ok(run.scenario.notice, 'page: the restore notice on home');
  });
}
