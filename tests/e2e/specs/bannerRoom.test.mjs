// Under the storage banners nothing the family taps hides: at 1200x800 with
// the save-fault banner (the disk full) and at the window's smallest size with
// that banner and the later-release one, home's side bar and every step of a
// lesson (a tall match_pairs item, its feedback after a wrong try, an explore
// step with its picture and one of a long text, a test item, the summary)
// keep each button inside the window below the banners and at least 44 px on
// each side. While a lesson runs each banner is one line, a button that opens
// its whole text over the screen, from the keyboard too; that text reads at
// 4.5:1, as do the full banners and every lesson title on the map.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  sampleLesson,
  samplePacksWith,
  seedProgress,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { expectWrong } from '../drivers/lessonWalkChoices.mjs';
import { rightButtonOf } from '../drivers/lessonWalk.mjs';
import { textContrasts } from '../drivers/textContrast.mjs';

// The GTK window's smallest size is 900x640 (src/shell/gtk/gtk_shell.cpp).
const STATES = [
  { width: 1200, height: 800, banners: 'the disk full' },
  { width: 900, height: 640, banners: 'the disk full and a later release' },
];
const shots = process.env.QUILLAMO_SHOTS_DIR;
const MIN_TAP_SIDE = 44;

// A tall item screen: grade 4's first match_pairs item, numbers written in
// words, with two more pairs.
const SAMPLE_ITEM = sampleLesson('g4-1.1')
  .cac_buoc.flatMap((step) => step.items ?? [])
  .find((item) => item.type === 'match_pairs');
const ITEM = {
  ...SAMPLE_ITEM,
  pairs: [
    ...SAMPLE_ITEM.pairs,
    {
      label: 'Mười hai nghìn ba trăm bốn mươi lăm',
      number: 12345,
      sum_label: '10000 + 2000 + 300 + 40 + 5',
    },
    {
      label: 'Hai mươi mốt nghìn ba trăm năm mươi tư',
      number: 21354,
      sum_label: '20000 + 1000 + 300 + 50 + 4',
    },
  ],
};
// Played as lesson 1.1 of grade 1: its explore step (second, as there, so its
// picture is found), then one whose text is three times as long as any
// window, and a test item that leads to a scored summary.
const EXPLORE = sampleLesson('1.1').cac_buoc[1];
const LONG_EXPLORE = {
  ...EXPLORE,
  noi_dung: {
    ...EXPLORE.noi_dung,
    giai_thich: Array(3).fill(EXPLORE.noi_dung.giai_thich).join('\n\n'),
  },
};
const LESSON = {
  lesson_id: '1.1',
  chu_de: 1,
  ten_bai: 'Nối số',
  cac_buoc: [
    { loai: 'khoi_dong', items: [ITEM] },
    EXPLORE,
    LONG_EXPLORE,
    {
      loai: 'kiem_tra',
      items: [{ type: 'tap_count', audio: 'Có mấy chú thỏ?', image_hint: 'con thỏ', answer: 3 }],
    },
  ],
};
// A record of a later release than this one: the whole page's stores hold it read-only.
const LATER_RECORD = ['quillamo-lop1-player-settings', '{"state":{},"version":99}'];

let packs;
let host;
let page;
before(async () => {
  packs = await samplePacksWith('g1', { 'lessons/1.1.json': JSON.stringify(LESSON) });
  host = await startHost({ packsDir: packs.dir, env: { QUILLAMO_STORAGE_FAULT: 'disk_full' } });
  ({ page } = await host.openPage());
  await waitForHome(page);
  await seedProgress(page, { tutorialShown: true });
  if (shots) await mkdir(shots, { recursive: true });
});
after(async () => {
  await host?.stop();
  await packs?.remove();
});

const faultBanner = () => page.getByRole('alert').filter({ hasText: /^Không lưu được tiến độ/ });

/**
 * The buttons matched by `selector` that are drawn but reach outside the room
 * below the banners (or outside the window) or are under 44 px on a side, and
 * the room's height.
 */
const misplaced = (selector) =>
  page.evaluate(
    ({ buttons, side }) => {
      const area = document.querySelector('[data-screen-area="below-banners"]');
      if (area === null) return { room: 0, faults: ['(no banner)'] };
      const top = Math.max(0, area.getBoundingClientRect().top);
      const bottom = Math.min(
        window.innerHeight,
        area.getBoundingClientRect().top + area.clientHeight,
      );
      const faults = [...document.querySelectorAll(buttons)]
        .filter((button) => button.checkVisibility())
        .flatMap((button) => {
          const box = button.getBoundingClientRect();
          const name = (button.getAttribute('aria-label') ?? button.textContent).slice(0, 30);
          const at = `${name} at y ${Math.round(box.top)}-${Math.round(box.bottom)}`;
          const outside =
            box.top < top || box.bottom > bottom || box.left < 0 || box.right > window.innerWidth;
          const small = Math.round(Math.min(box.width, box.height)) < side;
          return [
            ...(outside ? [`${at}: outside`] : []),
            ...(small ? [`${at}: ${Math.round(box.width)}x${Math.round(box.height)}`] : []),
          ];
        });
      return { room: Math.round(bottom - top), faults };
    },
    { buttons: selector, side: MIN_TAP_SIDE },
  );

/**
 * misplaced once the layout has settled with every button in place, or as it
 * stands after a minute (a guard against a hang).
 */
async function settled(selector) {
  for (const end = Date.now() + 60000; ; await new Promise((r) => setTimeout(r, 100))) {
    const measured = await misplaced(selector);
    if (measured.faults.length === 0 || Date.now() > end) return measured;
  }
}

const inLesson = async (what) =>
  assert.deepEqual((await settled('[data-screen-area] button')).faults, [], what);

test('the full banner and the lesson titles, held or not, read at 4.5:1', async (t) => {
  await page.setViewportSize({ width: 1200, height: 800 });
  await faultBanner().waitFor();
  const titles = page.locator('[data-lesson-id] + span');
  const unheld = page.locator('[data-lesson-id][data-available="false"] + span');
  // The map marks a lesson no pack holds once it has asked the packs.
  await unheld.first().waitFor();
  const measured = [
    ...(await textContrasts(faultBanner())),
    ...(await textContrasts(titles)),
    ...(await textContrasts(unheld)),
  ];
  const lowest = Math.min(...measured.map((m) => m.ratio));
  t.diagnostic(`lowest contrast: ${lowest.toFixed(2)}:1 among ${measured.length} texts`);
  assert.deepEqual(
    measured.filter((m) => m.ratio < 4.5),
    [],
  );
});

for (const state of STATES) {
  const name = `${state.width}x${state.height}`;
  const both = state.banners.includes('later release');
  test(`${name}, ${state.banners}: home and every step of a lesson keep their buttons in the window, 44 px or more`, async (t) => {
    await page.setViewportSize(state);
    if (both) await page.evaluate(([key, text]) => localStorage.setItem(key, text), LATER_RECORD);
    await page.reload();
    await waitForHome(page);
    await page
      .getByRole('alert')
      .nth(both ? 1 : 0)
      .waitFor();
    const home = await settled('aside button');
    assert.deepEqual(home.faults, [], 'home');
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-home-banner-${name}.png`) });

    await page.locator('[data-lesson-id="1.1"]:enabled').click();
    const cards = page.getByTestId('match-card');
    await cards.last().waitFor();
    await inLesson('the item');

    // Each banner is one line now; its whole text opens over the lesson, from
    // the keyboard as from a tap, and reads.
    const opener = faultBanner().getByRole('button');
    await opener.focus();
    await page.keyboard.press('Enter');
    assert.equal(await opener.getAttribute('aria-expanded'), 'true');
    const opened = await opener.boundingBox();
    assert.ok(opened.y + opened.height <= state.height, 'the open text is in the window');
    const contrasts = await textContrasts(opener.locator('span'));
    assert.deepEqual(
      contrasts.filter((m) => m.ratio < 4.5),
      [],
    );
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-banner-open-${name}.png`) });
    await page.keyboard.press('Escape');
    assert.equal(await opener.getAttribute('aria-expanded'), 'false');

    // A wrong match: the feedback comes in at the bottom.
    const numberOf = (text) =>
      ITEM.pairs.find((p) => (p.label ?? '').replaceAll('**', '') === text.trim())?.number;
    await cards.nth(0).click();
    await rightButtonOf(page, ITEM, numberOf(await cards.nth(1).textContent())).click();
    await expectWrong(page);
    await inLesson('the item after a wrong try');
    const scale = await page
      .getByTestId('short-screen-fit')
      .evaluate((fit) => fit.style.transform || 'none');
    t.diagnostic(`the item drawn at ${scale}`);
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-lesson-banner-${name}.png`) });
    for (let i = 0; i < ITEM.pairs.length; i += 1) {
      await cards.nth(i).click();
      await rightButtonOf(page, ITEM, numberOf(await cards.nth(i).textContent())).click();
    }

    const onward = page.getByRole('button', { name: 'Tiếp tục →' });
    await page.getByRole('img', { name: EXPLORE.noi_dung.visual }).waitFor();
    await inLesson('the explore step');
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-explore-banner-${name}.png`) });
    await onward.click();
    await page.getByTestId('explore-placeholder').waitFor();
    await inLesson('the explore step of a long text');
    await onward.click();

    await page.locator('section [data-value="3"]').waitFor();
    await inLesson('the test item');
    await page.locator('section [data-value="3"]').click();

    await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
    await page.getByRole('img', { name: '3 sao' }).or(page.getByLabel('3 sao')).waitFor();
    await inLesson('the summary');
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-summary-banner-${name}.png`) });
    await page.getByRole('button', { name: 'Về trang chủ' }).click();
    await waitForHome(page);
  });
}
