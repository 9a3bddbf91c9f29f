// Screenshots of the learner screens whose text, emoji or figures are easy to
// get wrong, at the three window sizes, into BUILD_DIR/screenshots/: home with
// its topic headings and digit-grouped lesson titles (and the side bar), the
// download screen offline, the lesson-error view, a wrong try and the praise
// after it, the lesson summary, the parents' area, the mini-game cards and the
// treasure intro, tips with labelled figures, and lesson items with labelled
// figures.
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/shoot-learner-screens.mjs
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { buildDir, startHost } from '../drivers/host.mjs';
import { pageUrl, samplePacksWith, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';

const shots = path.join(buildDir, 'screenshots');
const SIZES = [
  { width: 1024, height: 600 },
  { width: 1200, height: 800 },
  { width: 1920, height: 1080 },
];

const NO_MEASURES = {
  day: '0',
  cao: '0',
  day_lon: '0',
  day_be: '0',
  ban_kinh: '0',
  duong_kinh: '0',
};

/** One lesson per figure item, then a lesson whose item cannot be drawn. */
const FIGURE_ITEMS = {
  triangle: {
    type: 'dien_tich_hinh',
    audio: 'Diện tích hình tam giác là bao nhiêu?',
    ...NO_MEASURES,
    shape: 'tam_giac',
    mode: 'dien_tich',
    day: '8',
    cao: '5',
    unit: 'cm',
    options: ['20', '40'],
    answer: '20',
  },
  trapezoid: {
    type: 'dien_tich_hinh',
    audio: 'Diện tích hình thang là bao nhiêu?',
    ...NO_MEASURES,
    shape: 'hinh_thang',
    mode: 'dien_tich',
    day_lon: '10',
    day_be: '6',
    cao: '4',
    unit: 'm',
    options: ['32', '64'],
    answer: '32',
  },
  cube: {
    type: 'the_tich_dien_tich_khoi',
    audio: 'Thể tích hình lập phương là bao nhiêu?',
    shape: 'lap_phuong',
    mode: 'the_tich',
    canh: '3',
    dai: '3',
    rong: '3',
    cao: '3',
    unit: 'cm',
    options: ['27', '9'],
    answer: '27',
  },
  'lesson-error': { type: 'khong_co_kieu_nay', audio: 'Không vẽ được.' },
};
const lessonIds = Object.fromEntries(
  Object.keys(FIGURE_ITEMS).map((name, i) => [name, `1.${i + 1}`]),
);

/** A lesson of one explore screen: its continue button leads to the summary. */
const SUMMARY_LESSON = {
  lesson_id: '1.5',
  chu_de: 1,
  ten_bai: 'Màn hình tổng kết',
  cac_buoc: [
    {
      loai: 'kham_pha',
      noi_dung: {
        audio: 'Cùng xem nhé.',
        giai_thich: 'Đếm các ngôi sao.',
        visual: 'Năm ngôi sao',
      },
    },
  ],
};

const lessonOf = (id, item) => ({
  lesson_id: id,
  chu_de: 1,
  ten_bai: `Màn hình ${id}`,
  cac_buoc: [{ loai: 'luyen_tap', items: [item] }],
});

async function shoot(page, name, size) {
  await page.screenshot({ path: path.join(shots, `${name}-${size.width}x${size.height}.png`) });
}

const button = (page, name) => page.getByRole('button', { name, exact: true });

/** Home's grade tab, not kept as the default. */
async function chooseGrade(page, grade) {
  await page.getByRole('tab', { name: `Lớp ${grade}` }).click();
  await page.locator(`[role="tab"][aria-selected="true"]`, { hasText: `Lớp ${grade}` }).waitFor();
  const later = page.getByRole('dialog').getByRole('button', { name: 'Để sau' });
  if (await later.isVisible()) await later.click();
}

async function homeScreens(page, size) {
  for (const grade of [1, 4]) {
    await chooseGrade(page, grade);
    await page.evaluate(() => window.scrollTo(0, 0));
    await shoot(page, `home-grade${grade}-topics`, size);
  }
  for (const [grade, number] of [
    [2, /1\u00a0000/],
    [3, /100\u00a0000/],
  ]) {
    await chooseGrade(page, grade);
    await page.getByText(number).first().scrollIntoViewIfNeeded();
    await shoot(page, `home-grade${grade}-titles`, size);
  }
  await chooseGrade(page, 1);
}

/** A wrong try, then the right answer's praise taken at once, before the item leaves. */
async function feedbackShots(page, item, size) {
  const option = (value) => page.locator(`section [data-value="${value}"]`);
  await option(item.options.find((o) => o !== item.answer)).click();
  await page.getByRole('status').getByText('🤔 Thử lại nhé').waitFor();
  await shoot(page, 'item-wrong', size);
  await option(item.answer).click();
  await shoot(page, 'item-praise', size);
  await button(page, 'Về trang chủ').click();
}

async function figureLessons(page, size) {
  for (const [name, id] of Object.entries(lessonIds)) {
    await page.locator(`[data-lesson-id="${id}"]:enabled`).click();
    if (name === 'lesson-error') {
      await page.getByText('😥 Có lỗi khi hiển thị bài học').waitFor();
      await shoot(page, name, size);
      await page.goto('http://app.localhost/');
    } else {
      const question = page.locator('section p', { hasText: FIGURE_ITEMS[name].audio });
      const welcome = button(page, 'Bắt đầu học nhé!');
      await welcome.or(question).waitFor();
      if (await welcome.isVisible()) await welcome.click();
      await question.waitFor();
      await page.locator('section svg text').first().waitFor();
      await shoot(page, `item-${name}`, size);
      if (name === 'triangle') await feedbackShots(page, FIGURE_ITEMS[name], size);
      else await button(page, 'Thoát bài').click();
    }
    await waitForHome(page);
  }
}

async function summaryScreen(page, size) {
  await page.locator(`[data-lesson-id="${SUMMARY_LESSON.lesson_id}"]:enabled`).click();
  await button(page, 'Tiếp tục →').click();
  await button(page, 'Về trang chủ').waitFor();
  await shoot(page, 'lesson-summary', size);
  await button(page, 'Về trang chủ').click();
  await waitForHome(page);
}

async function parentScreens(page, size) {
  await button(page, 'Phụ huynh').click();
  await unlockParents(page);
  await page.getByRole('heading', { name: 'Tiến độ từng chủ đề' }).waitFor();
  await shoot(page, 'parents-area', size);
  await page.getByRole('heading', { name: 'Hồ sơ các bé' }).scrollIntoViewIfNeeded();
  await shoot(page, 'parents-profiles', size);
  await button(page, '← Quay lại').click();
  await waitForHome(page);
}

async function minigameScreens(page, size) {
  await button(page, 'Mini-game').click();
  await page.getByRole('heading', { name: '🎮 Mini-game' }).waitFor();
  await shoot(page, 'minigames-race-card', size);
  await page.getByRole('button', { name: /Săn kho báu/ }).click();
  await button(page, 'Bắt đầu tìm mật mã! 💎').waitFor();
  await shoot(page, 'treasure-intro', size);
  await page.goto('http://app.localhost/');
  await waitForHome(page);
}

async function tipScreens(page, size) {
  await button(page, 'Mẹo học').click();
  await page.getByRole('heading', { name: '💡 Mẹo học toán' }).waitFor();
  for (const [grade, title, name] of [
    [2, 'Đếm hình chữ nhật trong khung', 'grid-rows'],
    [4, 'San bằng các cột', 'average-bars'],
    [5, 'Diện tích hình tam giác', 'triangle'],
    [5, 'Mảnh vườn hình thang', 'trapezoid'],
  ]) {
    await page
      .getByRole('group', { name: 'Lớp' })
      .getByRole('button', { name: `Lớp ${grade}`, exact: true })
      .click();
    const card = page.getByRole('article').filter({ hasText: title });
    await card.scrollIntoViewIfNeeded();
    await shoot(page, `tip-${name}`, size);
  }
  await button(page, '← Quay lại').click();
  await waitForHome(page);
}

await mkdir(shots, { recursive: true });
const packs = await samplePacksWith('g1', {
  ...Object.fromEntries(
    Object.entries(lessonIds).map(([name, id]) => [
      `lessons/${id}.json`,
      JSON.stringify(lessonOf(id, FIGURE_ITEMS[name])),
    ]),
  ),
  [`lessons/${SUMMARY_LESSON.lesson_id}.json`]: JSON.stringify(SUMMARY_LESSON),
});
const host = await startHost({ packsDir: packs.dir });
const offline = await startHost();
try {
  const { page } = await host.openPage();
  await waitForHome(page);
  const completed = { completed: true, bestScore: 1, stars: 3 };
  await seedProgress(page, {
    tutorialShown: true,
    lessons: Object.fromEntries(Object.values(lessonIds).map((id) => [id, completed])),
  });
  const { page: offlinePage } = await offline.openPage();
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await homeScreens(page, size);
    await figureLessons(page, size);
    await summaryScreen(page, size);
    await parentScreens(page, size);
    await minigameScreens(page, size);
    await tipScreens(page, size);

    await offlinePage.setViewportSize(size);
    // Nothing listens on the discard port of loopback.
    await offlinePage.goto(pageUrl('http://127.0.0.1:9'));
    await offlinePage
      .getByRole('alert')
      .getByText(/Không kết nối được máy chủ nội dung/)
      .waitFor();
    await shoot(offlinePage, 'download-offline', size);
  }
  console.log(`screenshots in ${shots}`);
} finally {
  await host.stop();
  await offline.stop();
  await packs.remove();
}
