// Every text a child or a parent reads on the screens they reach, as drawn at
// 1200x800, meets AA against what is painted behind it: 4.5:1, 3:1 for large
// text. The walk passes the states that show texts on coloured fills: the
// finished daily quest, the lesson's feedback after a wrong and a right try,
// the item types that write on fills and shapes, the shop just after an
// exchange, the selected grade chips, each mini-game, the certificate, the
// lesson map's notice, the storage banners and notices over home, and the
// download screen offline and after a failed download. The sun's fills stay
// the bright gold under their texts.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  curriculum,
  pageToday,
  pageUrl,
  readProfileRecords,
  samplePacksWith,
  seedProgress,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { playLesson } from '../drivers/lessonWalk.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { meetsAA, settled, textContrasts } from '../drivers/textContrast.mjs';
import { MEASURED_ITEMS } from '../support/itemScreenSamples.mjs';

/** A lesson of an explore screen and one item with choices. */
const LESSON = {
  lesson_id: '1.1',
  chu_de: 1,
  ten_bai: 'Độ tương phản',
  cac_buoc: [
    {
      loai: 'kham_pha',
      noi_dung: { audio: 'Cùng xem nhé.', giai_thich: 'Đếm các ngôi sao.', visual: 'Năm ngôi sao' },
    },
    {
      loai: 'luyen_tap',
      items: [
        {
          type: 'dien_tich_hinh',
          audio: 'Diện tích hình tam giác là bao nhiêu?',
          ...{ day: '8', cao: '5', day_lon: '0', day_be: '0', ban_kinh: '0', duong_kinh: '0' },
          shape: 'tam_giac',
          mode: 'dien_tich',
          unit: 'cm',
          options: ['20', '40'],
          answer: '20',
        },
      ],
    },
  ],
};

// Items that write on fills, bars and drawings: a bar named yellow on the sun.
const FILLED_ITEMS = [
  {
    type: 'bar_model',
    audio: 'Bóng vàng nhiều hơn bóng tím bao nhiêu quả?',
    model: 'compare',
    part_a: 18,
    part_b: 12,
    part_a_label: 'Bóng vàng',
    part_b_label: 'Bóng tím',
    unknown: 'difference',
    options: [5, 6, 30],
    answer: 6,
  },
  ...['tia_so', 'bieu_do_tranh', 'xem_gio', 'so_do_diem', 'the_tich_dien_tich_khoi'].map(
    (type) => ({
      // The walk finds an item by its question.
      audio: `Câu hỏi của ${type}`,
      ...MEASURED_ITEMS.find((item) => item.type === type),
    }),
  ),
];
const ITEMS_LESSON = {
  lesson_id: '1.2',
  chu_de: 1,
  ten_bai: 'Chữ trên nền màu',
  cac_buoc: [{ loai: 'luyen_tap', items: FILLED_ITEMS }],
};

// The bright sun, as Chromium computes it.
const SUN = 'rgb(239, 159, 39)';

let packs;
let host;
let page;
let work;
let faultFile;
const measured = [];

before(async () => {
  packs = await samplePacksWith('g1', {
    'lessons/1.1.json': JSON.stringify(LESSON),
    'lessons/1.2.json': JSON.stringify(ITEMS_LESSON),
  });
  work = await mkdtemp(path.join(tmpdir(), 'quillamo-contrast-'));
  // Written when the save-fault banner is wanted; no file, no fault.
  faultFile = path.join(work, 'storage-fault');
  host = await startHost({ packsDir: packs.dir, env: { QUILLAMO_STORAGE_FAULT: faultFile } });
  ({ page } = await host.openPage());
  await page.setViewportSize({ width: 1200, height: 800 });
  await waitForHome(page);
  const today = await pageToday(page);
  // Played today and not yet claimed: the quest shows "Hoàn thành!".
  await seedProgress(page, {
    tutorialShown: true,
    totalStars: 12,
    streakDays: 3,
    lastPlayedDate: today,
    duaTinhNhamBestScore: { de: 7 },
    lessons: { 1.2: { completed: true, bestScore: 1, stars: 3 } },
  });
});
after(async () => {
  await host?.stop();
  await packs?.remove();
  if (work) await rm(work, { recursive: true, force: true });
});

const button = (name) => page.getByRole('button', { name, exact: true });

/** Measures every text on the page (or in `within`) at rest, under the name of the screen. */
async function measure(screen, within = page.locator('body *')) {
  await settled(within.page());
  const texts = (await textContrasts(within)).map((text) => ({ screen, ...text }));
  measured.push(...texts);
  return texts;
}

/** The texts of `screen` measured that match `pattern`: they were found on view. */
function measuredOn(screen, pattern) {
  const found = measured.filter((m) => m.screen === screen && pattern.test(m.text));
  assert.ok(found.length > 0, `"${pattern}" measured on ${screen}`);
  return found;
}

const fillOf = (locator) => locator.evaluate((e) => getComputedStyle(e).backgroundColor);

async function home() {
  await page.goto('http://app.localhost/');
  await waitForHome(page);
}

async function openFromHome(label, heading) {
  await button(label).click();
  await page.getByRole('heading', { name: heading }).waitFor();
}

test('the walk reads what is drawn under a text, not its ancestors, and only texts on view', async () => {
  const fixture = await page.context().newPage();
  try {
    await fixture.setViewportSize({ width: 600, height: 400 });
    await fixture.setContent(`
      <body style="margin:0;background:#ffffff">
        <div style="position:relative;height:60px">
          <div style="position:absolute;inset:0;background:#2b2740"></div>
          <p style="position:relative;margin:0;color:#ffffff">Chữ trên hình</p>
        </div>
        <svg width="300" height="40">
          <rect width="300" height="40" fill="#ef9f27" />
          <text x="8" y="26" font-size="16" fill="#ffffff">Chữ trong hình vẽ</text>
        </svg>
        <p style="margin:0;color:#000000;opacity:0.25">Chữ mờ</p>
        <div style="position:relative">
          <p style="margin:0">Chữ bị che</p>
          <div style="position:absolute;inset:0;background:#fffdf8"></div>
        </div>
        <div style="height:30px;overflow:hidden"><p style="margin:40px 0 0">Chữ bị cắt</p></div>
        <p style="margin:900px 0 0;color:#767676">Chữ cuối trang</p>
      </body>`);
    const read = Object.fromEntries(
      (await textContrasts(fixture.locator('body *'))).map((m) => [m.text, m.ratio]),
    );
    assert.deepEqual(Object.keys(read).sort(), [
      'Chữ cuối trang',
      'Chữ mờ',
      'Chữ trong hình vẽ',
      'Chữ trên hình',
    ]);
    assert.ok(read['Chữ trên hình'] > 14, `white on the ink shape: ${read['Chữ trên hình']}`);
    assert.ok(Math.abs(read['Chữ trong hình vẽ'] - 2.17) < 0.05, `${read['Chữ trong hình vẽ']}`);
    assert.ok(read['Chữ mờ'] < 2, `black at a quarter: ${read['Chữ mờ']}`);
    assert.ok(Math.abs(read['Chữ cuối trang'] - 4.54) < 0.05, `${read['Chữ cuối trang']}`);
    assert.equal(await fixture.evaluate(() => scrollY), 0, 'the scroll put back');
  } finally {
    await fixture.close();
  }
});

test('home, with the daily quest finished and then claimed; the sun stays gold', async () => {
  await page.getByText(/Hoàn thành!/).waitFor();
  await measure('home');
  const starPill = page.locator('aside span', { hasText: /^⭐ \d+$/ });
  const sunFills = [page.getByTestId('daily-quest'), page.getByTestId('streak'), starPill];
  assert.deepEqual(await Promise.all(sunFills.map(fillOf)), [SUN, SUN, SUN]);
  for (const text of [/^⭐ 12$/, /^3$/, /^ngày liên tiếp$/, /^Nhiệm vụ hôm nay/])
    measuredOn('home', text);
  await page.getByRole('button', { name: /^Nhận/ }).click();
  await page.getByText(/Đã nhận thưởng/).waitFor();
  await measure('home, quest claimed');
});

test("the lesson map's notice of a lesson no pack holds", async () => {
  const notice = page
    .getByRole('status')
    .filter({ hasText: 'Bài này chưa có trong gói nội dung.' });
  // The notice goes after a few seconds: tapped again until it has been measured.
  for (let taps = 0; taps < 5; taps++) {
    await page.locator('[data-lesson-id][data-available="false"]').first().click();
    await notice.waitFor();
    if ((await measure("lesson map's notice", notice)).length > 0) break;
  }
  measuredOn("lesson map's notice", /^Bài này chưa có/);
});

test('a lesson: its explore screen, a wrong and a right try, the summary', async () => {
  await page.locator('[data-lesson-id="1.1"]:enabled').click();
  await button('Tiếp tục →').waitFor();
  await measure('lesson, explore');
  await button('Tiếp tục →').click();
  const option = (value) => page.locator(`section [data-value="${value}"]`);
  await option('40').click();
  await page.getByRole('status').getByText('🤔 Thử lại nhé').waitFor();
  await measure('lesson, wrong');
  await option('20').click();
  await page.getByRole('status').getByText('🎉 Giỏi quá!').waitFor();
  await measure('lesson, right');
  await button('Về trang chủ').waitFor();
  await measure('lesson, summary');
  await button('Về trang chủ').click();
  await waitForHome(page);
});

test('items that write on fills and drawings, each on its screen', async () => {
  await page.locator('[data-lesson-id="1.2"]:enabled').click();
  await playLesson(
    page,
    ITEMS_LESSON,
    () => false,
    async ({ item }) => {
      await measure(`item ${item.type}`);
      if (item.type === 'bar_model') {
        const yellow = page.getByTestId('segment-bar').filter({ hasText: /^18$/ });
        assert.equal(await fillOf(yellow), SUN);
        measuredOn('item bar_model', /^18$/);
      }
    },
  );
  await home();
});

test('the shop, with prices in and out of reach, just after an exchange, and the collection', async () => {
  await seedProgress(page, { tutorialShown: true, coins: 25 });
  await openFromHome('Cửa hàng', '🏪 Cửa hàng');
  const outOfReach = page.getByRole('button', { name: /^🪙/ }).and(page.locator(':disabled'));
  await outOfReach.first().waitFor();
  await measure('shop');
  const price = page.getByRole('button', { name: /^🪙/ }).and(page.locator(':enabled')).first();
  assert.equal(await fillOf(price), SUN);
  measuredOn('shop', /^🪙 \d+$/);
  await price.click();
  await page.getByRole('button', { name: '🎉 Đổi xong!' }).waitFor();
  await measure('shop, exchanged');
  await page.getByRole('button', { name: '✓ Đã có' }).first().waitFor();
  await measure('shop, owned');
  await button('🎒 Kho sưu tập').click();
  await button('← Quay lại').waitFor();
  await measure('collection');
  await home();
});

test('achievements, stories and tips, with a grade chosen', async () => {
  for (const [label, heading] of [
    ['Thành tích', /Thành tích/],
    ['Câu chuyện', '📚 Câu chuyện toán học'],
    ['Mẹo học', '💡 Mẹo học toán'],
  ]) {
    await openFromHome(label, heading);
    await measure(label);
    await page.getByRole('group', { name: 'Lớp' }).getByRole('button', { name: 'Lớp 1' }).click();
    await measure(`${label}, Lớp 1`);
    if (label === 'Câu chuyện') {
      await page
        .getByRole('button', { name: /trang$/ })
        .first()
        .click();
      await page.getByText(/^Trang 1\//).waitFor();
      await measure('a story');
    }
    if (label === 'Mẹo học') {
      await button('Xem đáp án').first().click();
      await measure('a riddle answered');
    }
    await home();
  }
});

test('the mini-games: the menu, each difficulty picker and each game', async () => {
  for (const [game, shown] of [
    ['Đua tính nhẩm', page.getByTestId('question')],
    ['Mê cung phép tính', page.getByTestId('question')],
    ['Săn kho báu', button('Rương 1')],
  ]) {
    await openFromHome('Mini-game', '🎮 Mini-game');
    await measure('mini-games');
    await page.getByRole('button', { name: new RegExp(game) }).click();
    // The treasure hunt tells its story before the difficulties.
    const intro = button('Bắt đầu tìm mật mã! 💎');
    await intro.or(button('Dễ')).waitFor();
    if (await intro.isVisible()) {
      await measure(`${game}, intro`);
      await intro.click();
    }
    await measure(`${game}, difficulties`);
    await button('Dễ').click();
    await shown.waitFor();
    await measure(game);
    await home();
  }
});

test("a completed grade's certificate", async () => {
  const lessons = Object.fromEntries(
    curriculum['1']
      .flatMap((topic) => topic.lessons)
      .map((lesson) => [lesson.id, { completed: true, bestScore: 1, stars: 3 }]),
  );
  await seedProgress(page, { tutorialShown: true, lessons, certificateSyncInitialized: true });
  const dialog = page.getByRole('dialog', { name: 'Chứng nhận Lớp 1' });
  await dialog.getByText(/sao đã đạt được$/).waitFor();
  await measure('certificate');
  for (const text of [/^Chứng nhận bé$/, /^LỚP 1$/, /sao đã đạt được$/, /^📥 Tải về$/])
    measuredOn('certificate', text);
  assert.equal(await fillOf(dialog.getByRole('button', { name: '📥 Tải về' })), SUN);
  await dialog.getByRole('button', { name: 'Đóng' }).click();
  await dialog.waitFor({ state: 'detached' });
});

test("the parents' gate and area, settings and the profile picker", async () => {
  await home();
  await button('Phụ huynh').click();
  await page.getByRole('spinbutton', { name: 'Đáp số' }).fill('0');
  await button('Vào').click();
  await page.getByText('Chưa đúng, thử lại nhé.').waitFor();
  await measure("parents' gate");
  await unlockParents(page);
  await measure("parents' area");
  await home();
  await openFromHome('Cài đặt', /Cài đặt/);
  await measure('settings');
  await page.evaluate(() => {
    const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
    registry.profiles.push({
      id: 'p-e2e-second',
      name: 'Bé Hai',
      avatar: null,
      createdAt: '2026-01-01',
    });
    localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
  });
  await page.reload();
  await page.getByRole('heading', { name: 'Ai đang học vậy? 🎈' }).waitFor();
  await measure('profile picker');
});

test("the save-fault and newer-release banners over home, and the notices of the host's damaged store and of unreadable records", async () => {
  const { id } = await readProfileRecords(page);
  const inventoryKey = `profile:${id}:quillamo-lop1-inventory`;
  await writeFile(faultFile, 'disk_full\n');
  // The host's notice of a damaged store it put back from a copy, as a start leaves it.
  const keptAside = path.join(host.appData, 'learner-storage-damaged');
  await writeFile(
    path.join(host.appData, 'learner-storage-notice.json'),
    JSON.stringify({
      id: 'contrast-walk',
      cause: 'damaged',
      restored_from_ms: Date.UTC(2026, 0, 2, 3, 4),
      kept_aside_in: keptAside,
    }),
  );
  await page.evaluate((key) => {
    // One profile again, so the page opens on home.
    const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
    registry.profiles = registry.profiles.filter((p) => p.id !== 'p-e2e-second');
    localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
    // A record of a later release, and a setting the page cannot read.
    localStorage.setItem(key, JSON.stringify({ state: { ownedItemIds: [] }, version: 99 }));
    localStorage.setItem('quillamo-lop1-player-settings', '{"state":');
  }, inventoryKey);
  await page.reload();
  await waitForHome(page);
  const notice = page.getByRole('dialog', { name: 'Thông báo về dữ liệu học tập của bé' });
  const banners = page.getByRole('alert');
  await banners.nth(1).waitFor();
  for (const [told, lead] of [
    ['store notice', /^Dữ liệu học tập của bé đã được lấy lại/],
    ['unreadable notice', /^Một phần dữ liệu học tập của bé phải/],
  ]) {
    await notice.getByText(lead).waitFor();
    await measure(told);
    measuredOn(told, lead);
    measuredOn(told, /^Đã hiểu$/);
    // The folder the damaged files went to, on its own fill.
    if (told === 'store notice') measuredOn(told, /^\//);
    // The record under the bold line that opens the notice.
    else measuredOn(told, /^Tốc độ đọc đã chọn trong phần Cài đặt/);
    await notice.getByRole('button', { name: 'Đã hiểu' }).click();
  }
  await notice.waitFor({ state: 'detached' });
  await measure('banners over home');
  measuredOn('banners over home', /^Không lưu được tiến độ/);
  measuredOn('banners over home', /^Một phiên bản mới hơn của ứng dụng/);

  await rm(faultFile);
  await page.evaluate((key) => localStorage.removeItem(key), inventoryKey);
});

test('the download screen offline, its list and a failed download', async () => {
  const served = await copySamplePacks();
  // Nothing held: the page opens on the download screen, its server out of reach.
  const bare = await startHost({ packsDir: null });
  let server;
  try {
    const { page: download } = await bare.openPage(pageUrl('http://127.0.0.1:9'));
    await download.setViewportSize({ width: 1200, height: 800 });
    const retry = download.getByRole('button', { name: 'Thử lại', exact: true });
    await retry.waitFor();
    await measure('download, offline', download.locator('body *'));
    measuredOn('download, offline', /^Không kết nối được máy chủ nội dung/);
    measuredOn('download, offline', /^Thử lại$/);

    // Every pack dropped after its first bytes.
    server = await startContentServer(served.dir, ['--drop-after', '4096']);
    await download.goto(pageUrl(server.baseUrl));
    const downloadAll = download.getByRole('button', { name: 'Tải tất cả', exact: true });
    await downloadAll.waitFor();
    await measure('download, list', download.locator('body *'));
    for (const name of [/^Lớp 1$/, /^Lớp 5$/, /^Nội dung chung$/, /^Chưa tải$/])
      measuredOn('download, list', name);
    await downloadAll.click();
    await download.getByRole('alert').locator('.text-gray-600').waitFor();
    await retry.waitFor();
    await measure('download, failed', download.locator('body *'));
    measuredOn('download, failed', /^Kết nối tới máy chủ nội dung bị ngắt/);
    measuredOn('download, failed', /Lỗi$/);
  } finally {
    await bare.stop();
    await server?.stop();
    await served.remove();
  }
});

test('every text measured reads at AA', (t) => {
  // The shop's inactive buttons still say what the child owns or what a thing costs.
  const read = measured.filter((m) => !m.inactive || m.screen.startsWith('shop'));
  const lowest = read.reduce((low, m) => (m.ratio < low.ratio ? m : low));
  t.diagnostic(
    `lowest contrast ${lowest.ratio.toFixed(2)}:1 ("${lowest.text}", ${lowest.screen}) among ${read.length} texts`,
  );
  const below = read
    .filter((m) => !meetsAA(m))
    .map((m) => `${m.screen}: "${m.text}" ${m.ratio.toFixed(2)}:1${m.large ? ' (large)' : ''}`);
  assert.deepEqual([...new Set(below)], []);
});
