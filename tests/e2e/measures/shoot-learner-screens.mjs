// Screenshots of the learner screens whose text, emoji or figures are easy to
// get wrong, at the three window sizes, into BUILD_DIR/screenshots/: home with
// its topic headings and digit-grouped lesson titles (and the side bar), the
// download screen offline, the lesson-error view, a wrong try and the praise
// after it, the lesson summary, the parents' area, the mini-game cards and the
// treasure intro, tips with labelled figures, lesson items with labelled
// figures, the content failures and lessons no pack holds, and the figures and
// numbers screens (a triangle's height, a long pictogram, a written sum with
// its answer placed among grouped numbers).
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/shoot-learner-screens.mjs
import { cp, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { buildDir, startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  curriculum,
  drag,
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

/** The sample packs with grade 1's lesson `ids[name]` holding the one item `items[name]`. */
const packsWithLessons = (ids, items, more = {}) =>
  samplePacksWith('g1', {
    ...Object.fromEntries(
      Object.entries(ids).map(([name, id]) => [
        `lessons/${id}.json`,
        JSON.stringify(lessonOf(id, items[name])),
      ]),
    ),
    ...more,
  });

/** Home, with the tutorial seen and the lessons done, so every one of them opens. */
async function openLessonsDone(page, ids) {
  await waitForHome(page);
  const completed = { completed: true, bestScore: 1, stars: 3 };
  await seedProgress(page, {
    tutorialShown: true,
    lessons: Object.fromEntries(Object.values(ids).map((id) => [id, completed])),
  });
}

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
    [2, /1\.000/],
    [3, /100\.000/],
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

/**
 * Content failures and lessons the packs do not hold, at every size, against
 * the content-server stand-in with its faults: the download screen's list and
 * a failed download (its "Thử lại" in view), the start-up failure of a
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
      await download.getByRole('alert').locator('.text-gray-600').waitFor();
      await shoot(download, 'download-failure-dropped', size);
      await faults('reset');

      await start.setViewportSize(size);
      await start.goto(pageUrl(server.baseUrl));
      await start.getByRole('alert').locator('.text-gray-600').waitFor();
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
      const status = home.getByRole('status').locator('.text-gray-600');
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

// ---- Figures and numbers: one host of its own, lessons 1.1 to 1.3 of grade 1.

const NUMBER_SCREENS = {
  'figure-triangle-6x4': {
    type: 'dien_tich_hinh',
    audio: 'Hình tam giác có đáy 6 cm, chiều cao 4 cm. Diện tích là bao nhiêu?',
    ...NO_MEASURES,
    shape: 'tam_giac',
    mode: 'dien_tich',
    day: '6',
    cao: '4',
    unit: 'cm',
    options: ['12', '24'],
    answer: '12',
  },
  'pictogram-long-rows': {
    type: 'bieu_do_tranh',
    audio: 'Mỗi hình là một bạn. Môn thể thao nào được nhiều bạn chọn nhất?',
    display: 'pictogram',
    question_type: 'compare_max',
    categories: [
      { label: 'Bóng đá', count: 15, icon_count: 15, image_hint: 'bóng' },
      { label: 'Bơi', count: 9, icon_count: 9, image_hint: 'cá' },
      { label: 'Cầu lông', count: 12, icon_count: 12, image_hint: 'sao' },
    ],
    options: ['Bóng đá', 'Bơi', 'Cầu lông'],
    answer: 'Bóng đá',
  },
  'column-sum-grouped-numbers': {
    type: 'drag_number',
    audio: 'Số liền sau của 99 999 là số nào? Con tính 99 999 cộng 1.',
    prompt: '99999 + 1 = ?',
    options: [10000, 99998, 100000],
    answer: 100000,
  },
};
const numberLessonIds = Object.fromEntries(
  Object.keys(NUMBER_SCREENS).map((name, i) => [name, `1.${i + 1}`]),
);

/** Each screen at each size; the written sum once its answer is placed. */
async function shootFiguresAndNumbers() {
  const numberPacks = await packsWithLessons(numberLessonIds, NUMBER_SCREENS);
  const numberHost = await startHost({ packsDir: numberPacks.dir });
  try {
    const { page } = await numberHost.openPage();
    await openLessonsDone(page, numberLessonIds);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      for (const [name, id] of Object.entries(numberLessonIds)) {
        const item = NUMBER_SCREENS[name];
        await page.locator(`[data-lesson-id="${id}"]:enabled`).click();
        await page.locator('section p').first().waitFor();
        if (item.type === 'drag_number') {
          const slot = page.getByTestId('drop-slot');
          // Shot as soon as the answer stands in the box: the lesson ends 900 ms later.
          await drag(page, page.locator(`section button[data-value="${item.answer}"]`), slot);
          await page.waitForFunction(
            (answer) => document.querySelector('[data-testid="drop-slot"]').textContent === answer,
            String(item.answer),
          );
        } else {
          await page.locator('section svg, [data-testid="pictogram-emoji"]').first().waitFor();
        }
        await shoot(page, name, size);
        await page.goto('http://app.localhost/');
        await waitForHome(page);
      }
    }
  } finally {
    await numberHost.stop();
    await numberPacks.remove();
  }
}

await mkdir(shots, { recursive: true });
await contentFailureShots();
const packs = await packsWithLessons(lessonIds, FIGURE_ITEMS, {
  [`lessons/${SUMMARY_LESSON.lesson_id}.json`]: JSON.stringify(SUMMARY_LESSON),
});
const host = await startHost({ packsDir: packs.dir });
const offline = await startHost();
try {
  const { page } = await host.openPage();
  await openLessonsDone(page, lessonIds);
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
} finally {
  await host.stop();
  await offline.stop();
  await packs.remove();
}
await shootFiguresAndNumbers();
console.log(`screenshots in ${shots}`);
