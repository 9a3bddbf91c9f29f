// With the save-fault banner shown (the longest one, for a full disk), nothing
// the family taps hides under it: at 1200x800 and at the window's smallest
// size, every button of home's side bar and of a tall lesson item, its
// feedback after a wrong try included, lies inside the room below the banner.
// The banner's text and every lesson title on the map, of a lesson a pack
// holds or not, read at 4.5:1 at least, as drawn.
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

// The GTK window's smallest size (src/shell/gtk/gtk_shell.cpp).
const SIZES = [
  { width: 1200, height: 800 },
  { width: 900, height: 640 },
];
const shots = process.env.QUILLAMO_SHOTS_DIR;

// A tall item screen: grade 4's first match_pairs item, numbers written in
// words, with two more pairs, played as lesson 1.1.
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
const LESSON = {
  lesson_id: '1.1',
  chu_de: 1,
  ten_bai: 'Nối số',
  cac_buoc: [{ loai: 'luyen_tap', items: [ITEM] }],
};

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

const banner = () => page.getByRole('alert').filter({ hasText: /^Không lưu được tiến độ/ });

/**
 * The buttons matched by `selector` that are drawn but reach outside the room
 * below the banners (or outside the window), and the room's height.
 */
const outsideRoom = (selector) =>
  page.evaluate((buttons) => {
    const area = document.querySelector('[data-screen-area="below-banners"]');
    if (area === null) return { room: 0, outside: ['(no banner)'] };
    const top = Math.max(0, area.getBoundingClientRect().top);
    const bottom = Math.min(
      window.innerHeight,
      area.getBoundingClientRect().top + area.clientHeight,
    );
    const outside = [...document.querySelectorAll(buttons)]
      .filter((button) => button.checkVisibility())
      .filter((button) => {
        const box = button.getBoundingClientRect();
        return (
          box.top < top || box.bottom > bottom || box.left < 0 || box.right > window.innerWidth
        );
      })
      .map((button) => button.getAttribute('aria-label') ?? button.textContent);
    return { room: Math.round(bottom - top), outside };
  }, selector);

/**
 * outsideRoom once the layout has settled with every button inside the room,
 * or as it stands after a minute (a guard against a hang).
 */
async function settledRoom(selector) {
  for (const end = Date.now() + 60000; ; await new Promise((r) => setTimeout(r, 100))) {
    const measured = await outsideRoom(selector);
    if (measured.outside.length === 0 || Date.now() > end) return measured;
  }
}

test('the banner and the lesson titles, held or not, read at 4.5:1', async (t) => {
  await page.setViewportSize(SIZES[0]);
  await banner().waitFor();
  const titles = page.locator('[data-lesson-id] + span');
  const unheld = page.locator('[data-lesson-id][data-available="false"] + span');
  // The map marks a lesson no pack holds once it has asked the packs.
  await unheld.first().waitFor();
  const measured = [
    ...(await textContrasts(banner())),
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

for (const size of SIZES) {
  const name = `${size.width}x${size.height}`;
  test(`${name}, the disk full: home's side bar and a tall lesson item keep every button below the banner`, async (t) => {
    await page.setViewportSize(size);
    await page.reload();
    await waitForHome(page);
    await banner().waitFor();
    const home = await settledRoom('aside button');
    assert.deepEqual(home.outside, [], 'home');
    await page.getByRole('button', { name: 'Cài đặt', exact: true }).waitFor();
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-home-banner-${name}.png`) });

    await page.locator('[data-lesson-id="1.1"]:enabled').click();
    const cards = page.getByTestId('match-card');
    await cards.last().waitFor();
    const item = await settledRoom('[data-screen-area] button');
    assert.deepEqual(item.outside, [], 'the item');

    // A wrong match: the feedback comes in at the bottom.
    const numberOf = (text) =>
      ITEM.pairs.find((p) => (p.label ?? '').replaceAll('**', '') === text.trim())?.number;
    await cards.nth(0).click();
    await rightButtonOf(page, ITEM, numberOf(await cards.nth(1).textContent())).click();
    await expectWrong(page);
    const wrong = await settledRoom('[data-screen-area] button');
    assert.deepEqual(wrong.outside, [], 'the item after a wrong try');
    const scale = await page
      .getByTestId('short-screen-fit')
      .evaluate((fit) => fit.style.transform || 'none');
    t.diagnostic(`room below the banner ${wrong.room} px; the item drawn at ${scale}`);
    if (shots)
      await page.screenshot({ path: path.join(shots, `chromium-lesson-banner-${name}.png`) });

    await page.getByRole('button', { name: 'Thoát bài' }).click();
    await waitForHome(page);
  });
}
