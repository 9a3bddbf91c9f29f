// What comes and goes on a learner screen moves none of its controls, in
// Chromium: a shop purchase that leaves other items out of reach, an item
// put on in the collection, the parent
// gate's wrong line, a story page's picture while it is asked about, while
// it downloads and once it is drawn (its requests held by the test), and a
// page turn to words of another length.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen, until } from '../drivers/sampleHome.mjs';
import { boxesOf } from '../support/standingBoxes.mjs';

const SHOP = JSON.parse(
  readFileSync(new URL('../../../content/sample/common/shop.json', import.meta.url), 'utf8'),
);
// Put on, it takes the most lines: its worn line would grow its row the most.
const LONGEST_NAMED = SHOP.reduce((longest, item) =>
  item.name.length > longest.name.length ? item : longest,
);
const STORY_PICTURE = '/assets/images/story-vuon-cam-cua-ba/1-0.jpg';
let host;
let page;
const heldPictures = [];

before(async () => {
  ({ host, page } = await openSampleHome());
  await page.route(`**${STORY_PICTURE}`, (route) => heldPictures.push(route));
  // Narration never ends, so no story page turns by itself.
  await page.route('**/assets/audio/**', () => undefined);
  await page.clock.install();
  await seedProgress(page, { coins: 50 });
});
after(() => host?.stop());

const button = (name) => page.getByRole('button', { name, exact: true });
const tile = (name) => page.locator('main button[aria-pressed]', { hasText: name });
const answerField = () => page.getByRole('spinbutton', { name: 'Đáp số' });
/** The held request for the story picture made with `method`, once it is made. */
const heldPicture = async (method) => {
  await until(() => heldPictures.some((route) => route.request().method() === method));
  return heldPictures.find((route) => route.request().method() === method);
};

const screens = [
  {
    name: 'shop: the last 50 coins spent, every other item out of reach',
    open: () => openScreen(page, 'Cửa hàng', '🏪 Cửa hàng'),
    controls: () => page.getByRole('main').getByRole('button'),
    changes: [
      [
        '"🎉 Đổi xong!"',
        async () => {
          await page.getByTestId('shop-item-nen-dem-sao').getByRole('button').click();
          await button('🎉 Đổi xong!').waitFor();
        },
      ],
      ['"✓ Đã có"', () => button('✓ Đã có').waitFor()],
    ],
    back: '← Về trang chủ',
  },
  {
    name: 'parent gate',
    open: async () => {
      await button('Phụ huynh').click();
      await answerField().waitFor();
    },
    controls: () => page.locator('form').locator('button, input'),
    changes: [
      [
        'the wrong line shown',
        async () => {
          await answerField().fill('1');
          await button('Vào').click();
          await page.getByText('Chưa đúng, thử lại nhé.').waitFor();
        },
      ],
      [
        'the wrong line gone',
        async () => {
          await answerField().fill('12');
          await page.getByText('Chưa đúng, thử lại nhé.').waitFor({ state: 'hidden' });
        },
      ],
    ],
    back: '← Quay lại',
  },
  {
    name: 'collection: every item owned, none worn',
    open: async () => {
      await page.evaluate(
        ([ids, equipped]) => {
          const { activeProfileId } = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
          localStorage.setItem(
            `profile:${activeProfileId}:quillamo-lop1-inventory`,
            JSON.stringify({ state: { ownedItemIds: ids, equipped }, version: 0 }),
          );
        },
        [SHOP.map((item) => item.id), { look: null, background: null, pet: null }],
      );
      await page.reload();
      await waitForHome(page);
      await openScreen(page, 'Cửa hàng', '🏪 Cửa hàng');
      await button('🎒 Kho sưu tập').click();
      await tile(LONGEST_NAMED.name).waitFor();
    },
    // Hidden ones too: a control that shows itself must not push another.
    controls: () => page.locator('main button'),
    changes: [
      [
        `"${LONGEST_NAMED.name}" put on`,
        async () => {
          await tile(LONGEST_NAMED.name).click();
          await page.locator('main button[aria-pressed="true"]').waitFor();
        },
      ],
    ],
    back: ['← Quay lại', '← Về trang chủ'],
  },
  {
    name: 'story page 2',
    open: async () => {
      await openScreen(page, 'Câu chuyện', '📚 Câu chuyện toán học');
      // Frozen from here: only the hand's pace moves the page's timers.
      await page.clock.pauseAt(Date.now() + 1000);
      await page.getByRole('button', { name: /Vườn cam của bà/ }).click();
      await button('Trang sau →').click();
      await page.getByText('Trang 2/4', { exact: true }).waitFor();
      await heldPicture('HEAD');
    },
    controls: () => page.getByRole('button', { name: /Trang trước|Trang sau/ }),
    changes: [
      [
        'the picture found, still downloading',
        async () => {
          await (await heldPicture('HEAD')).continue();
          await heldPicture('GET');
          await page.locator(`img[src$="${STORY_PICTURE}"]`).waitFor();
        },
      ],
      [
        'the picture drawn',
        async () => {
          await (await heldPicture('GET')).continue();
          await until(() =>
            page
              .locator(`img[src$="${STORY_PICTURE}"]`)
              .evaluate((picture) => picture.complete && picture.naturalWidth > 0),
          );
        },
      ],
      [
        'on to page 3, whose words run longer',
        async () => {
          await button('Trang sau →').click();
          await page.getByText('Trang 3/4', { exact: true }).waitFor();
        },
      ],
    ],
  },
];

test('what comes and goes on a screen moves none of its controls', async () => {
  for (const { name, open, controls, changes, back } of screens) {
    await open();
    const before = await boxesOf(controls());
    assert.ok(before.length > 1, name);
    for (const [what, change] of changes) {
      await change();
      assert.deepEqual(await boxesOf(controls()), before, `${name}: ${what}`);
    }
    if (back) {
      for (const way of [back].flat()) await button(way).click();
      await waitForHome(page);
    }
  }
});
