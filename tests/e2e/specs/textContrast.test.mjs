// Every text a child or a parent reads on the screens they reach, as drawn at
// 1200x800, meets AA against what is painted behind it: 4.5:1, 3:1 for large
// text. The walk passes the states that show texts on coloured fills: the
// finished daily quest, the lesson's feedback after a wrong and a right try,
// the shop just after an exchange, the selected grade chips, each mini-game.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { samplePacksWith, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { meetsAA, settled, textContrasts } from '../drivers/textContrast.mjs';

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

let packs;
let host;
let page;
const measured = [];

before(async () => {
  packs = await samplePacksWith('g1', { 'lessons/1.1.json': JSON.stringify(LESSON) });
  host = await startHost({ packsDir: packs.dir });
  ({ page } = await host.openPage());
  await page.setViewportSize({ width: 1200, height: 800 });
  await waitForHome(page);
  const today = await page.evaluate(() => {
    const d = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  });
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
});

const button = (name) => page.getByRole('button', { name, exact: true });

/** Measures every text on the page at rest, under the name of the screen. */
async function measure(screen) {
  await settled(page);
  for (const text of await textContrasts(page.locator('body *')))
    measured.push({ screen, ...text });
}

async function home() {
  await page.goto('http://app.localhost/');
  await waitForHome(page);
}

async function openFromHome(label, heading) {
  await button(label).click();
  await page.getByRole('heading', { name: heading }).waitFor();
}

test('home, with the daily quest finished and then claimed', async () => {
  await page.getByText(/Hoàn thành!/).waitFor();
  await measure('home');
  await page.getByRole('button', { name: /^Nhận/ }).click();
  await page.getByText(/Đã nhận thưởng/).waitFor();
  await measure('home, quest claimed');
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

test('the shop, with prices in and out of reach, just after an exchange, and the collection', async () => {
  await seedProgress(page, { tutorialShown: true, coins: 25 });
  await openFromHome('Cửa hàng', '🏪 Cửa hàng');
  const outOfReach = page.getByRole('button', { name: /^🪙/ }).and(page.locator(':disabled'));
  await outOfReach.first().waitFor();
  await measure('shop');
  const price = page.getByRole('button', { name: /^🪙/ }).and(page.locator(':enabled')).first();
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
