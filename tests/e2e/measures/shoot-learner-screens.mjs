// Screenshots of the learner screens whose text, emoji or figures are easy to
// get wrong, at the three window sizes, into BUILD_DIR/screenshots/: home with
// digit-grouped lesson titles (and the side bar), the download screen offline,
// the lesson-error view, the mini-game cards and the treasure intro, tips with
// labelled figures, and lesson items with labelled figures.
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/shoot-learner-screens.mjs
import { cp, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { buildDir, startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  curriculum,
  pageUrl,
  samplePacks,
  samplePacksWith,
  seedProgress,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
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
      await button(page, 'Thoát bài').click();
    }
    await waitForHome(page);
  }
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

/**
 * Content failures and lessons the packs do not hold, at every size, against
 * the content-server stand-in with its faults: the download screen's list and
 * a failed download (its "Tải tất cả" in view), the start-up failure of a
 * damaged cached pack, home with lessons no pack holds, and the parents'
 * update check failing.
 */
async function contentFailureShots() {
  const served = await copySamplePacks();
  const server = await startContentServer(served.dir);
  const faults = (query) => fetch(`${server.baseUrl}/__control/${query}`);
  const fresh = await startHost();
  const damaged = await startHost();
  const sample = await startHost({ packsDir: samplePacks });
  try {
    // Every pack cached, one of them damaged: the start stops with its message.
    const cache = `${damaged.appData}/content_packs`;
    await mkdir(cache, { recursive: true });
    await cp(samplePacks, cache, { recursive: true });
    await writeFile(`${cache}/g2.pack`, 'không phải gói');

    const { page: download } = await fresh.openPage(pageUrl(server.baseUrl));
    const { page: start } = await damaged.openPage(pageUrl(server.baseUrl));
    const { page: home } = await sample.openPage(pageUrl(server.baseUrl));
    await waitForHome(home);
    const gradeOne = curriculum['1'].flatMap((topic) => topic.lessons.map((l) => l.id));
    const done = { completed: true, bestScore: 1, stars: 3 };
    await seedProgress(
      home,
      {
        tutorialShown: true,
        lessons: Object.fromEntries(
          gradeOne.slice(0, gradeOne.indexOf('2.3')).map((id) => [id, done]),
        ),
      },
      '2.3',
    );

    for (const size of SIZES) {
      await download.setViewportSize(size);
      await download.goto(pageUrl(server.baseUrl));
      await button(download, 'Tải tất cả').waitFor();
      await shoot(download, 'download-list', size);
      await faults('faults?drop_after=1000');
      await button(download, 'Tải tất cả').click();
      await download.getByRole('alert').locator('.text-gray-500').waitFor();
      await shoot(download, 'download-failure-dropped', size);
      await faults('reset');

      await start.setViewportSize(size);
      await start.goto(pageUrl(server.baseUrl));
      await start.getByRole('alert').locator('.text-gray-500').waitFor();
      await shoot(start, 'startup-failure-damaged-pack', size);

      await home.setViewportSize(size);
      await home.goto(pageUrl(server.baseUrl));
      await waitForHome(home, '2.3');
      const missing = home.locator('[data-lesson-id="3.1"][data-available="false"]');
      await missing.click();
      // The dimmed topic in the middle of the map, clear of the notice.
      await missing.evaluate((tile) => tile.scrollIntoView({ block: 'center' }));
      await home.getByRole('status').getByText('Bài này chưa có trong gói nội dung.').waitFor();
      await shoot(home, 'home-lessons-not-in-packs', size);

      await button(home, 'Phụ huynh').click();
      await unlockParents(home);
      await faults('faults?status=503');
      await button(home, 'Kiểm tra cập nhật').click();
      const status = home.getByRole('status').locator('.text-gray-500');
      await status.waitFor();
      await status.scrollIntoViewIfNeeded();
      await shoot(home, 'parents-update-failure', size);
      await faults('reset');
    }
  } finally {
    await Promise.all([fresh.stop(), damaged.stop(), sample.stop()]);
    await server.stop();
    await served.remove();
  }
}

await mkdir(shots, { recursive: true });
await contentFailureShots();
const packs = await samplePacksWith(
  'g1',
  Object.fromEntries(
    Object.entries(lessonIds).map(([name, id]) => [
      `lessons/${id}.json`,
      JSON.stringify(lessonOf(id, FIGURE_ITEMS[name])),
    ]),
  ),
);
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
