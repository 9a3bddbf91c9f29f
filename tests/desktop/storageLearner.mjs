// The learner of the storage tests: the records a first run of the window
// stores, the page scenarios that read them back, and the texts the family
// reads about the storage, copied as the page and the window show them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { storedTexts, untilReleased } from './storageHome.mjs';
import { launchWindow, seedLearner, webProcessesOf } from './window.mjs';

// A family's clock is seldom UTC: the windows, and the times these tests
// expect, run on Vietnam's, so a time told in UTC fails.
process.env.TZ = 'Asia/Ho_Chi_Minh';

export const PROFILE = 'p-storage';
export const REGISTRY_KEY = 'quillamo-profiles-raw';
export const PROGRESS_KEY = `profile:${PROFILE}:quillamo-lop1-progress`;
// A key of no store, so no store of the page writes it over.
export const MARK_KEY = 'quillamo-storage-test';

export const SAVE_FAULT_BANNER =
  'Không lưu được tiến độ học của bé. Ổ đĩa của máy đã đầy nên ứng dụng không ghi thêm được. Hãy xoá bớt những tệp không cần dùng (và dọn thùng rác) để máy có thêm chỗ trống. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.';
// The save banner's headings: saves not kept, or the run's copy of them not taken.
const SAVE_BANNER_HEADINGS = [
  'Không lưu được tiến độ học của bé.',
  'Chưa sao lưu được tiến độ học của bé.',
];
const NOTICE_LABEL = 'Thông báo về dữ liệu học tập của bé';

/** The window's fault screen text when the disk is full, with `leftMb` as it writes it. */
export const diskFullText = (leftMb, dataHome) =>
  `Ổ đĩa của máy đã đầy nên ứng dụng chưa mở được dữ liệu học tập của bé. Dữ liệu của bé vẫn được giữ nguyên, chưa bị thay đổi gì. Hãy xoá bớt tệp để ổ đĩa có ít nhất 16 MB trống (hiện còn ${leftMb} MB), rồi bấm "Thử lại".\nThư mục dữ liệu:\n${dataHome}`;

export const readOnlyText = (folder) =>
  `Thư mục dữ liệu của ứng dụng đang chỉ cho đọc nên ứng dụng chưa mở được dữ liệu học tập của bé. Dữ liệu của bé vẫn được giữ nguyên, chưa bị thay đổi gì. Hãy cho phép ghi vào thư mục này rồi bấm "Thử lại".\nThư mục dữ liệu:\n${folder}`;

const twoDigits = (n) => String(n).padStart(2, '0');
/** "hh:mm, dd/mm/yyyy" in local time, as the notice writes a copy's time. */
function timeAndDate(ms) {
  const d = new Date(ms);
  return `${twoDigits(d.getHours())}:${twoDigits(d.getMinutes())}, ${twoDigits(d.getDate())}/${twoDigits(d.getMonth() + 1)}/${d.getFullYear()}`;
}

/** Home's notice of a damaged store put back from the copy taken at `copiedAtMs`. */
export const restoredNotice = (copiedAtMs, keptAsideIn) =>
  `Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc ${timeAndDate(copiedAtMs)}, vì tệp dữ liệu bị hỏng. Những gì bé học sau lúc đó có thể không còn nữa. Tệp bị hỏng được giữ lại trong thư mục:\n${keptAsideIn}`;

/** Home's notice of a missing store put back from the copy taken at `copiedAtMs`. */
export const missingNotice = (copiedAtMs) =>
  `Dữ liệu học tập của bé đã được lấy lại từ bản sao lưu tự động lúc ${timeAndDate(copiedAtMs)}, vì không tìm thấy tệp dữ liệu. Những gì bé học sau lúc đó có thể không còn nữa.`;

/** The line home's notice of records put back from copies opens on. */
export const RECORDS_BACK = 'Dữ liệu học tập của bé đã được lấy lại.';

/** What that notice says of records put back from the copy taken at `copiedAtMs`. */
export const putBackFrom = (copiedAtMs) =>
  `bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${timeAndDate(copiedAtMs)}`;

/** Home's notice of a damaged store with no sound copy. */
export const unrestoredNotice = (keptAsideIn) =>
  `Dữ liệu học tập của bé phải bắt đầu lại từ đầu, vì tệp dữ liệu bị hỏng và không có bản sao lưu nào khôi phục được. Tệp bị hỏng được giữ lại trong thư mục:\n${keptAsideIn}\nNgười rành máy tính có thể thử cứu dữ liệu từ đó.`;

/** Every record of the storage file (or copy) `file`, key to text, read through SQLite without writing. */
export function recordsIn(file) {
  const read = `import json, sqlite3, sys, urllib.parse
db = sqlite3.connect('file:' + urllib.parse.quote(sys.argv[1]) + '?mode=ro', uri=True)
print(json.dumps({key: value.decode('utf-16-le') for key, value in db.execute('SELECT key, value FROM ItemTable')}))`;
  return JSON.parse(execFileSync('python3', ['-c', read, file], { encoding: 'utf8' }));
}

const COPY_NAME = /^storage-(\d{6,})-(.+)\.sqlite$/;

/** The order and moment a copy's name gives: `storage-<sequence>-<UTC time>.sqlite`. */
export function copyLabel(name) {
  const [, sequence, stamp] = COPY_NAME.exec(name);
  const takenAtMs = Date.parse(stamp.replace(/T(\d\d)-(\d\d)-(\d\d)/, 'T$1:$2:$3'));
  return { sequence: Number(sequence), takenAtMs };
}

/** When the newest copy of the store under `appData` was taken. */
export const newestCopyTime = (appData) =>
  readdirSync(path.join(appData, 'learner-backups'))
    .filter((name) => COPY_NAME.test(name))
    .map(copyLabel)
    .sort((a, b) => b.sequence - a.sequence)[0].takenAtMs;

/** The copies in `folder` (not the pins file beside them), oldest taken first. */
export const copiesIn = (folder) =>
  readdirSync(folder)
    .filter((name) => COPY_NAME.test(name))
    .toSorted((a, b) => copyLabel(a).sequence - copyLabel(b).sequence);

// A lesson of grade 1 and one of grade 2 done, so home offers both grades.
const lessons = Object.fromEntries(
  ['1', '2'].map((grade) => [
    curriculum[grade][0].lessons[0].id,
    { completed: true, bestScore: 1, stars: 3 },
  ]),
);

/** The learner as the tests read it back: who, the coins, the lessons and the default grade. */
export const storedLearner = {
  profiles: [{ id: PROFILE, name: 'Bé Na' }],
  coins: 480,
  lessons,
  defaultGrade: 1,
};

/**
 * A progress record's state with `coins`, the learner's two lessons (6
 * stars) and the tutorial seen, written as the progress store writes it:
 * every field, in its order, so a start reads it whole and lacking nothing.
 */
export const progressState = (coins) => ({
  childName: 'Bé Bi',
  childAvatar: null,
  totalStars: 6,
  coins,
  streakDays: 0,
  minigameCoinsToday: 0,
  minigameCoinsDate: null,
  duaTinhNhamBestScore: { de: 0, vua: 0, kho: 0 },
  certificateShownGrades: [],
  certificateSyncInitialized: true,
  tutorialShown: true,
  defaultGrade: 1,
  lastPlayedDate: null,
  lastQuestClaimedDate: null,
  lessons,
  releaseInitialized: true,
});

/** The records the seed stores, each as JSON. */
export const seededRecords = {
  [REGISTRY_KEY]: {
    profiles: [{ id: PROFILE, name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: PROFILE,
  },
  [PROGRESS_KEY]: { state: progressState(storedLearner.coins), version: 0 },
};

/** Stores the learner in a first run of the window on `<work>/data`; answers once its storage is let go. */
export async function seedStorageLearner(work, appData) {
  await seedLearner(work, seededRecords);
  await untilReleased(appData);
}

/** The learner in `records` (local-storage texts parsed), in the form of storedLearner. */
export function learnerOf(records) {
  const progress = records[PROGRESS_KEY]?.state;
  return {
    profiles: records[REGISTRY_KEY]?.profiles?.map(({ id, name }) => ({ id, name })),
    coins: progress?.coins,
    lessons: progress?.lessons,
    defaultGrade: progress?.defaultGrade,
  };
}

/**
 * The storage tests' windows on `<work>/data` (its learner storage under
 * `appData`), each started with `env`. `scenario(name, body)` writes a page
 * scenario (an async function body with `post` and `note` in scope, and the
 * helpers below); `run(file)` runs the window to its report, checks it ended
 * with 0, and waits until its storage is let go.
 */
export function storageWindows(work, appData, env = {}) {
  let runs = 0;
  let reads = 0;
  const scenario = (name, body) => {
    const file = path.join(work, `${name}.js`);
    writeFileSync(
      file,
      `const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
/** What found() answers once truthy, checked at once and every 100 ms; null after ms. */
const within = async (ms, found) => {
  for (const end = Date.now() + ms; ; await sleep(100)) {
    const value = await found();
    if (value || Date.now() >= end) return value || null;
  }
};
const storageStatus = async () => JSON.parse(await post('learner_storage_status', {}));
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
const saveFaultBanner = () =>
  [...document.querySelectorAll('[role=alert]')].map((e) => e.innerText).find((t) => ${JSON.stringify(SAVE_BANNER_HEADINGS)}.some((heading) => t.startsWith(heading)));
const storageNotice = () => document.querySelector('[role=dialog][aria-label=${JSON.stringify(NOTICE_LABEL)}]');
const records = (keys) => Object.fromEntries(keys.map((key) => [key, JSON.parse(localStorage.getItem(key))]));
/** From the first screen (the picker of a family, else home) on with the active child to home: whether home shows. */
const toHome = async () => {
  const home = () => document.querySelector('[data-lesson-id]');
  const picker = await within(60000, () => home() || document.querySelector('main button[aria-current=true]'));
  if (picker && !home()) picker.click();
  return !!(await within(60000, home));
};
/** From home, through the parents' gate to the row of the profile \`id\`, or null. */
const parentsRowOf = async (id) => {
  [...document.querySelectorAll('nav button')].find((b) => b.textContent.endsWith('Phụ huynh')).click();
  const question = await within(60000, () => document.querySelector('[data-testid=gate-question]'));
  if (!question) return null;
  const sum = question.textContent.replace(' = ?', '').split(' + ').reduce((total, n) => total + Number(n), 0);
  const answer = document.querySelector('input[aria-label="Đáp số"]');
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(answer, String(sum));
  answer.dispatchEvent(new Event('input', { bubbles: true }));
  button('Vào').click();
  return within(60000, () => document.querySelector('[data-testid="profile-' + id + '"]'));
};
/** From home to the profile of \`id\`, whose deletion is asked for: its confirming button once a press of it counts, or null. */
const deletionOf = async (id) => {
  const row = await parentsRowOf(id);
  if (!row) return null;
  [...row.querySelectorAll('button')].find((b) => b.textContent.includes('Xoá hồ sơ')).click();
  return within(60000, () => {
    const confirm = button('Bấm lần nữa để xoá hẳn');
    return confirm?.getAttribute('aria-disabled') === null ? confirm : null;
  });
};
${body}`,
    );
    return file;
  };

  /** Starts a window on `scenarioFile`; `close()` waits until its storage is let go. */
  const launch = (scenarioFile, more = {}) => {
    const window = launchWindow(work, `run-${++runs}`, {
      ...env,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenarioFile,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
      ...more,
    });
    return {
      ...window,
      close: async () => {
        await window.close();
        await untilReleased(appData);
      },
    };
  };

  const run = async (scenarioFile, more) => {
    const window = launch(scenarioFile, more);
    try {
      const report = await window.report();
      assert.equal(await window.exited, 0);
      return report;
    } finally {
      await window.close();
    }
  };

  /**
   * The scenario that reads the learner back once the first screen shows
   * (home, or the picker of a family): the host's status, the text of the
   * storage notice (waited for up to `noticeMs`), the records of `keys`.
   */
  const readBack = (noticeMs = 0, keys = [REGISTRY_KEY, PROGRESS_KEY, MARK_KEY]) =>
    scenario(
      `read-${++reads}`,
      `const firstScreen = () =>
  document.querySelector('[data-lesson-id]') ??
  [...document.querySelectorAll('h1')].find((h) => h.textContent.startsWith('Ai đang học vậy?'));
if (!(await within(60000, firstScreen))) throw new Error('neither home nor the picker showed');
const status = await storageStatus();
const notice = await within(${noticeMs}, () => storageNotice()?.querySelector('p')?.innerText.trim());
return JSON.stringify({ status, notice, records: records(${JSON.stringify(keys)}) });`,
    );

  return { scenario, launch, run, readBack };
}

/**
 * Waits for the first note of the window's scenario (parsed from JSON) that
 * `matches`; a scenario that gave up ends the window, and its answer says why.
 */
export const scenarioNote = (window, matches, what) =>
  window
    .waitFor(
      () =>
        window
          .notes()
          .map((text) => JSON.parse(text))
          .find(matches),
      what,
    )
    .catch(async (error) => {
      if (!existsSync(window.file)) throw error;
      throw new Error(`${error.message}: ${JSON.stringify((await window.report()).scenario)}`);
    });

export { timeAndDate };

/**
 * Once the window's scenario notes that its page is held at a storage call
 * ("held", with the calls made so far), waits until the storage file under
 * `appData` shows the last call made (the web view writes in batches), then
 * ends the window with `signal` and its held page, and waits until the
 * storage is let go. Answers the scenario's note.
 */
export async function stopWhenHeld(window, appData, signal) {
  const held = await scenarioNote(window, (n) => n.step === 'held', 'held');
  const last = held.calls.at(-1);
  const text = last.name === 'setItem' ? last.value : null;
  await window.waitFor(
    () => storedTexts(appData, [last.key])[last.key] === text,
    `the storage file to take ${last.name} ${last.key}`,
  );
  const pages = webProcessesOf(window.pid);
  process.kill(window.pid, signal);
  await window.exited;
  for (const pid of pages) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Ended with the window.
    }
  }
  await untilReleased(appData);
  return held;
}

export const progressKeyOf = (id) => `profile:${id}:quillamo-lop1-progress`;
export const inventoryKeyOf = (id) => `profile:${id}:quillamo-lop1-inventory`;
const storedRecord = (state) => JSON.stringify({ state, version: 0 });

/**
 * The stored texts of a family: the registry naming `children` (each by its
 * `name`, else the first Bé Na and the others Bé 2, Bé 3…; the first
 * active), each child's progress at `coins`, and, for a child with an
 * `item`, an inventory owning it.
 */
export function familyRecords(children) {
  return {
    [REGISTRY_KEY]: JSON.stringify({
      profiles: children.map(({ id, name }, i) => ({
        id,
        name: name ?? (i === 0 ? 'Bé Na' : `Bé ${i + 1}`),
        avatar: null,
        createdAt: '2026-01-01',
      })),
      activeProfileId: children[0].id,
    }),
    ...Object.fromEntries(
      children.flatMap(({ id, coins, item }) => [
        [progressKeyOf(id), storedRecord(progressState(coins))],
        ...(item === undefined
          ? []
          : [
              [
                inventoryKeyOf(id),
                storedRecord({
                  ownedItemIds: [item],
                  equipped: { look: null, background: null, pet: null },
                }),
              ],
            ]),
      ]),
    ),
  };
}
