// The notice of records put back, through the real window (under Xvfb) in
// the family's time zone: a child whose name has 40 characters, started once
// so that the copies of the store hold every record whole. Four records cut:
// the notice opens on what came back and tells the copy's time once; five
// cut, and five with no copy left: it fits the window at 900x640 and at
// 1200x800 without scrolling, its button in the window. Two children on a
// data home of their own, with no copy: the one not active is told of at the
// first start, her cut text kept aside there; then a record that start's copy
// holds whole, which the page's storage refuses, is told without sending the
// family to free disk space. Screenshots are left in the build folder as
// storage-records-notice-*.png and storage-told-*.png.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-notice.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { appIdentifier, buildDir } from '../e2e/drivers/host.mjs';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { fillQuota, pressReturn, setRecords, storeFile, writeStore } from './storageHome.mjs';
import {
  copyLabel,
  inventoryKeyOf,
  progressKeyOf,
  progressState,
  putBackFrom,
  recordsIn,
  RECORDS_BACK,
  REGISTRY_KEY,
  storageWindows,
  timeAndDate,
} from './storageLearner.mjs';
import { xdotool } from './window.mjs';

// Not UTC: the copy's time is told in the family's zone. The expected texts
// are written in it too.
const ZONE = 'Asia/Ho_Chi_Minh';
process.env.TZ = ZONE;

const CHILD = 'p-1765000000000-1';
const NAME = 'Nguyễn Hoàng Bảo Ngọc Phương Thảo Anh Vy';
const PLAYER_SETTINGS_KEY = 'quillamo-lop1-player-settings';
const EXPERIENCE_KEY = 'quillamo-lop1-experience';
const GENERATION_SETTINGS_KEY = 'quillamo-lop1-settings';
const SIZES = [
  [900, 640],
  [1200, 800],
];
const record = (state) => JSON.stringify({ state, version: 0 });
// The name kept in the progress record lists the child again should the registry be lost.
const progress = (fields) => ({ ...progressState(100), ...fields });
const inventory = (ownedItemIds) => ({
  ownedItemIds,
  equipped: { look: 'hat', background: null, pet: null },
});
const family = {
  [REGISTRY_KEY]: JSON.stringify({
    profiles: [{ id: CHILD, name: NAME, avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: CHILD,
  }),
  [progressKeyOf(CHILD)]: record(progress({})),
  [inventoryKeyOf(CHILD)]: record(inventory(['hat'])),
  [PLAYER_SETTINGS_KEY]: record({ defaultReadingRate: 1.25, theme: 'light' }),
  [EXPERIENCE_KEY]: record({ mascotPrompt: 'mèo con' }),
};
const FOUR = [REGISTRY_KEY, progressKeyOf(CHILD), inventoryKeyOf(CHILD), PLAYER_SETTINGS_KEY];
const FIVE = [...FOUR, EXPERIENCE_KEY];
/** Each of `keys` cut short, as a write stopped half way leaves it. */
const cut = (keys) => Object.fromEntries(keys.map((key) => [key, family[key].slice(0, 20)]));
const TIME = /\d\d:\d\d, \d\d\/\d\d\/\d{4}/g;

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-notice-'));
after(() => rmSync(work, { recursive: true, force: true }));
const appData = path.join(work, 'data', appIdentifier);
const backups = path.join(appData, 'learner-backups');
const windows = storageWindows(work, appData, { TZ: ZONE });

/** When the newest copy of the store under `data` was taken. */
const newestCopyTime = (data = appData) =>
  readdirSync(path.join(data, 'learner-backups'))
    .filter((name) => name.endsWith('.sqlite'))
    .map(copyLabel)
    .sort((a, b) => b.sequence - a.sequence)[0].takenAtMs;

/**
 * A start of `windows` that waits for the notice over the first screen (the
 * picker of a family, else home; and, with `settled`, for that text in it)
 * and, at each of SIZES the test sets, measures it and notes "measured
 * <size>"; then answers the screen it shows on, its lines, its text, the measures and the
 * zone, once the test has closed it.
 */
const noticeScenario = (windows, name, settled) =>
  windows.scenario(
    name,
    `const home = () => document.querySelector('[data-lesson-id]');
const box = await within(60000, () => storageNotice());
if (!box) return JSON.stringify({ lines: null });
const settled = ${JSON.stringify(settled ?? '')};
if (!(await within(60000, () => box.innerText.includes(settled)))) return JSON.stringify({ text: box.innerText });
const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const measured = {};
for (const [width, height] of ${JSON.stringify(SIZES)}) {
  if (!(await within(60000, () => innerWidth === width && innerHeight === height))) {
    return JSON.stringify({ measured, size: [innerWidth, innerHeight] });
  }
  await frames();
  const scrolling = [box, ...box.querySelectorAll('*')].filter((e) => /auto|scroll/.test(getComputedStyle(e).overflowY));
  measured[width + 'x' + height] = {
    scrolls: scrolling.map((e) => ({
      scrollHeight: e.scrollHeight,
      clientHeight: e.clientHeight,
      maxHeight: parseFloat(getComputedStyle(e).maxHeight),
    })),
    dialogHeight: box.getBoundingClientRect().height,
    buttons: [...box.querySelectorAll('button')].map((b) => {
      const r = b.getBoundingClientRect();
      return {
        text: b.textContent.trim(),
        inWindow: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
        onTop: document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b,
      };
    }),
  };
  note('measured ' + width + 'x' + height);
}
const lines = [...box.querySelectorAll('p, li')].map((line) => line.innerText.trim());
const text = box.innerText;
const closed = !!(await within(60000, () => !storageNotice()));
const shownOn = home() ? 'home' : document.querySelector('main button[aria-current=true]') && 'picker';
return JSON.stringify({ shownOn, lines, text, measured, closed, offset: new Date().getTimezoneOffset() });`,
  );

/**
 * Runs a start of `windows` (the single child's by default) on
 * `noticeScenario`, sets each of SIZES and takes a screenshot there
 * (`<build>/<name>-<size>.png`), then presses Return on the focused "Đã
 * hiểu"; answers what the scenario answered.
 */
async function noticeShown(name, { on = windows, settled } = {}) {
  const window = on.launch(noticeScenario(on, name, settled), {
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  try {
    const id = await window.windowId();
    for (const [width, height] of SIZES) {
      const size = `${width}x${height}`;
      xdotool('windowsize', '--sync', id, width, height);
      const measured = () => window.notes().includes(`measured ${size}`);
      // A scenario that gave up answers at once: its answer says what was on view.
      await window.waitFor(() => measured() || existsSync(window.file), `the notice at ${size}`);
      if (!measured()) return (await window.report()).scenario;
      execFileSync('import', ['-window', id, path.join(buildDir, `${name}-${size}.png`)]);
    }
    pressReturn(id);
    return (await window.report()).scenario;
  } finally {
    await window.close();
  }
}

/** Asserts that the notice fits each size without scrolling, its button whole and on top; logs the room left. */
function assertFits(shown, what) {
  assert.deepEqual(
    Object.keys(shown.measured).sort(),
    ['1200x800', '900x640'],
    JSON.stringify(shown),
  );
  for (const [size, { scrolls, dialogHeight, buttons }] of Object.entries(shown.measured)) {
    assert.ok(scrolls.length > 0, `${what} at ${size}: the part that would scroll`);
    for (const { scrollHeight, clientHeight } of scrolls) {
      assert.ok(
        scrollHeight <= clientHeight,
        `${what} at ${size}: ${scrollHeight} > ${clientHeight}`,
      );
    }
    assert.deepEqual(
      buttons,
      [{ text: 'Đã hiểu', inWindow: true, onTop: true }],
      `${what} at ${size}`,
    );
    const [, height] = size.split('x').map(Number);
    const room = Math.min(...scrolls.map((s) => s.maxHeight - s.scrollHeight));
    console.log(
      `${what} at ${size}: the notice ${Math.round(dialogHeight)} px high, ${Math.round(height - dialogHeight)} px of the window left, ${Math.floor(room)} px before it would scroll`,
    );
  }
  assert.equal(shown.closed, true);
}

before(async () => {
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), family);
  // A start on the sound records: its copy holds them all.
  await windows.run(windows.readBack());
});

test('four records back from one copy: the notice opens on what came back and tells the time once', async () => {
  const takenAtMs = newestCopyTime();
  setRecords(appData, cut(FOUR));
  const shown = await noticeShown('storage-records-notice-four');
  assert.equal(shown.offset, -7 * 60, 'the window runs at UTC+7');
  assert.deepEqual(shown.lines, [
    RECORDS_BACK,
    `Những phần sau ${putBackFrom(takenAtMs)}:`,
    'Danh sách hồ sơ của các bé',
    `Tiến độ học của ${NAME}`,
    `Đồ đã mua trong cửa hàng của ${NAME}`,
    'Tốc độ đọc đã chọn trong phần Cài đặt',
    'Những gì bé học, những món bé mua và những thay đổi sau lúc đó có thể không còn nữa.',
  ]);
  const times = shown.text.match(TIME);
  console.log(`four records: the copy's time told ${times.length} time(s): ${times.join('; ')}`);
  assert.equal(times.length, 1);
  assertFits(shown, 'four records back');
});

test('five records and a name of 40 characters: the notice fits at 900x640 and 1200x800, back from a copy and with none', async () => {
  // A start on the records put back: its copy holds all five whole.
  await windows.run(windows.readBack());
  const takenAtMs = newestCopyTime();
  setRecords(appData, cut(FIVE));
  const back = await noticeShown('storage-records-notice-five');
  assert.equal(back.lines[0], RECORDS_BACK);
  assert.equal(back.lines[1], `Những phần sau ${putBackFrom(takenAtMs)}:`);
  assert.equal(back.lines.length, 8);
  assert.equal(back.text.match(TIME).length, 1);
  assertFits(back, 'five records back');

  // No copy: five records, the children's list whole, so the name still reads.
  rmSync(backups, { recursive: true, force: true });
  setRecords(appData, {
    ...cut([PLAYER_SETTINGS_KEY, EXPERIENCE_KEY]),
    [GENERATION_SETTINGS_KEY]: '{"state":{"illustr',
    [progressKeyOf(CHILD)]: record(progress({ coins: 'một trăm' })),
    [inventoryKeyOf(CHILD)]: record(inventory('hat')),
  });
  const lost = await noticeShown('storage-records-notice-no-copy');
  assert.deepEqual(lost.lines, [
    'Một phần dữ liệu học tập của bé phải bắt đầu lại.',
    'Những phần sau bị hỏng và không lấy lại được từ bản sao lưu tự động nào:',
    `Tiến độ học của ${NAME}: bé có thể đã mất một số xu, sao và bài đã học`,
    `Đồ đã mua trong cửa hàng của ${NAME}: bé có thể đã mất một số món đã mua`,
    // Cut texts: nothing of them could be read.
    'Tốc độ đọc đã chọn trong phần Cài đặt: đã trở về như lúc đầu, cần chọn lại',
    'Hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng: đã trở về như lúc đầu, cần chọn lại',
    'Cỡ hình minh hoạ trong bài học và các cài đặt soạn bài: đã trở về như lúc đầu, cần chọn lại',
    'Phần còn đọc được vẫn được giữ.',
  ]);
  assertFits(lost, 'five records, no copy');
});

// Two children on a data home of their own, with no copy at first: Bình
// active, her progress holding every lesson of three grades, so that the
// text a copy holds of it outgrows the room left in the page's storage.
const [AN, BINH] = ['p-1765000000000-1', 'p-1765000100000-2'];
const everyLesson = Object.fromEntries(
  ['1', '2', '3'].flatMap((grade) =>
    curriculum[grade].flatMap((topic) =>
      topic.lessons.map((l) => [l.id, { completed: true, bestScore: 1, stars: 3 }]),
    ),
  ),
);
// Its certificates shown: none opens over the notice.
const binhProgress = record(progress({ lessons: everyLesson, certificateShownGrades: [1, 2, 3] }));
const two = (() => {
  const dir = path.join(work, 'two-children');
  const data = path.join(dir, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(data)), { recursive: true });
  return { data, on: storageWindows(dir, data, { TZ: ZONE }) };
})();

test("two children, no copy, Bình active: the first notice, over the picker, names An's lost progress, kept aside at that start", async () => {
  const anCut = record(progress({ coins: 100, totalStars: 9 })).slice(0, 30);
  const binhCut = record(inventory(['hat'])).slice(0, 25);
  writeStore(storeFile(two.data), {
    [REGISTRY_KEY]: JSON.stringify({
      profiles: [
        { id: AN, name: 'An', avatar: null, createdAt: '2026-01-01' },
        { id: BINH, name: 'Bình', avatar: null, createdAt: '2026-01-01' },
      ],
      activeProfileId: BINH,
    }),
    [progressKeyOf(AN)]: anCut,
    [progressKeyOf(BINH)]: binhProgress,
    [inventoryKeyOf(BINH)]: binhCut,
  });
  const shown = await noticeShown('storage-told-two-children', { on: two.on });
  const records = recordsIn(storeFile(two.data));
  const aside = Object.keys(records).filter((k) =>
    k.startsWith(`${progressKeyOf(AN)}:unreadable:`),
  );
  console.log(
    `two children: the first notice names ${['An', 'Bình'].filter((name) => shown.text.includes(name)).join(' and ')}; An's progress kept aside ${aside.length} time(s), her record ${records[progressKeyOf(AN)] === anCut ? 'still cut' : 'written over'}`,
  );
  assert.deepEqual(shown.lines, [
    'Một phần dữ liệu học tập của bé phải bắt đầu lại.',
    'Những phần sau bị hỏng và không lấy lại được từ bản sao lưu tự động nào:',
    'Tiến độ học của An: sao, xu và các bài đã học đều bắt đầu lại từ đầu',
    'Đồ đã mua trong cửa hàng của Bình: các món đã mua không còn nữa',
  ]);
  assertFits(shown, 'two children, no copy');
  assert.equal(shown.shownOn, 'picker');
  assert.deepEqual(
    aside.map((key) => records[key]),
    [anCut],
  );
  assert.equal(JSON.parse(records[progressKeyOf(AN)]).state.coins, 0);
});

test("Bình's progress back from that start's copy, the page's storage refusing it, the disk with room: told what is full, never to free disk space", async () => {
  const takenAtMs = newestCopyTime(two.data);
  setRecords(two.data, { [progressKeyOf(BINH)]: binhProgress.slice(0, 40) });
  fillQuota(storeFile(two.data), 1000);
  assert.ok(binhProgress.length > 2000);
  const shown = await noticeShown('storage-told-quota', {
    on: two.on,
    settled: 'Ổ đĩa của máy vẫn còn chỗ trống',
  });
  console.log(
    `a restore refused by the page's storage: ${JSON.stringify(shown.lines ?? shown.text)}`,
  );
  assert.deepEqual(shown.lines, [
    'Dữ liệu học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.',
    `Tiến độ học của Bình bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${timeAndDate(takenAtMs)}. Phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy nên chưa lấy lại được; ứng dụng sẽ thử lại ở mỗi lần mở. Ổ đĩa của máy vẫn còn chỗ trống, nên xoá bớt tệp trên máy không giúp được.`,
  ]);
  assert.ok(!shown.text.includes('máy có thêm chỗ trống'), shown.text);
  assertFits(shown, 'a restore refused, the disk with room');
});
