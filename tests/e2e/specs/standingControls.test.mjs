// What comes and goes on a learner screen moves none of its controls once
// they show, in Chromium: a shop purchase that leaves other items out of
// reach, an item put on in the collection, a riddle's answer shown, the
// parent gate's wrong line, the daily quest's reward claimed, a lesson item's
// picture, a lesson's explore picture and a story page's picture while each
// is asked about, while it downloads and once it is drawn (their requests
// held by the test), and a story's page turn to words of another length.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { pageToday, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen, until } from '../drivers/sampleHome.mjs';
import { shownBoxesOf } from '../support/standingBoxes.mjs';

const SHOP = JSON.parse(
  readFileSync(new URL('../../../content/sample/common/shop.json', import.meta.url), 'utf8'),
);
// Put on, it takes the most lines: its worn line would grow its row the most.
const LONGEST_NAMED = SHOP.reduce((longest, item) =>
  item.name.length > longest.name.length ? item : longest,
);
const TIPS = JSON.parse(
  readFileSync(new URL('../../../content/sample/common/meo.json', import.meta.url), 'utf8'),
);
// A riddle whose answer runs over lines, as an author may write one: shown in
// place of its button, it would grow its card.
const LONG_ANSWERED = TIPS.find((card) => card.kind === 'do_vui');
const LONG_ANSWER = Array(12).fill(LONG_ANSWERED.dap_an).join(' ');
const STORY_PICTURE = '/assets/images/story-vuon-cam-cua-ba/1-0.jpg';
const EXPLORE_PICTURE = '/assets/images/1.1/1-0.jpg';
// The sample packs hold no item picture: the test says the first item has one.
const ITEM_PICTURE = '/assets/images/1.1/0-0.jpg';
const ITEM_PICTURE_BYTES = new URL(`../../../content/sample/g1${EXPLORE_PICTURE}`, import.meta.url);
let host;
let page;
const heldPictures = [];

before(async () => {
  ({ host, page } = await openSampleHome());
  for (const picture of [STORY_PICTURE, EXPLORE_PICTURE, ITEM_PICTURE])
    await page.route(`**${picture}`, (route) => heldPictures.push(route));
  await page.route('http://ipc.localhost/content_asset_exists?*', (route) =>
    route.request().postDataJSON().logicalPath === ITEM_PICTURE.slice(1)
      ? heldPictures.push(route)
      : route.continue(),
  );
  // Narration never ends, so no story page turns by itself.
  await page.route('**/assets/audio/**', () => undefined);
  await page.clock.install();
  // Today's lesson played and its reward waiting.
  await seedProgress(page, {
    coins: 50,
    tutorialShown: true,
    lastPlayedDate: await pageToday(page),
  });
});
after(() => host?.stop());

const button = (name) => page.getByRole('button', { name, exact: true });
const riddle = () => page.getByRole('article').filter({ hasText: LONG_ANSWERED.title });
const tile = (name) => page.locator('main button[aria-pressed]', { hasText: name });
const answerField = () => page.getByRole('spinbutton', { name: 'Đáp số' });
/** The held request for `picture` made with `method`, once it is made. */
const heldPicture = async (picture, method) => {
  const held = (route) =>
    route.request().method() === method &&
    (route.request().url().endsWith(picture) ||
      route.request().postDataJSON()?.logicalPath === picture.slice(1));
  await until(() => heldPictures.some(held));
  return heldPictures.find(held);
};
const shownPicture = (picture) => page.locator(`img[src$="${picture}"]`);
/** A picture's changes as its held requests are let through: found, then drawn. */
const pictureArrivals = (picture) => [
  [
    'the picture found, still downloading',
    async () => {
      await (await heldPicture(picture, 'HEAD')).continue();
      await heldPicture(picture, 'GET');
      await shownPicture(picture).waitFor({ state: 'attached' });
    },
  ],
  [
    'the picture drawn',
    async () => {
      await (await heldPicture(picture, 'GET')).continue();
      await until(() =>
        shownPicture(picture).evaluate((shown) => shown.complete && shown.naturalWidth > 0),
      );
    },
  ],
];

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
    name: "home: the daily quest's reward",
    open: async () => {
      await waitForHome(page);
      // Home's own first scroll towards the first open lesson ends first.
      let last = -1;
      await until(async () => {
        const top = await page.getByRole('main').evaluate((main) => main.scrollTop);
        const still = top > 0 && top === last;
        last = top;
        return still;
      });
    },
    controls: () => page.getByRole('main').locator('[role="tab"], [data-lesson-id]'),
    changes: [
      [
        'claimed',
        async () => {
          await button('Nhận 🪙 20').click();
          await page.getByText(/Đã nhận thưởng!/).waitFor();
        },
      ],
    ],
  },
  {
    name: "lesson: an item's picture",
    open: async () => {
      await page.locator('[data-lesson-id="1.1"]').click();
      await heldPicture(ITEM_PICTURE, 'POST');
    },
    // Hidden ones too: the item's keys show only once its picture is known.
    controls: () => page.locator('main button'),
    changes: [
      [
        'the picture found, still downloading',
        async () => {
          // Asked of a picture the packs hold, the host answers that it is there.
          const probe = await heldPicture(ITEM_PICTURE, 'POST');
          await probe.continue({ postData: { logicalPath: EXPLORE_PICTURE.slice(1) } });
          await heldPicture(ITEM_PICTURE, 'GET');
          await shownPicture(ITEM_PICTURE).waitFor({ state: 'attached' });
        },
      ],
      [
        'the picture drawn',
        async () => {
          await (
            await heldPicture(ITEM_PICTURE, 'GET')
          ).fulfill({ path: ITEM_PICTURE_BYTES.pathname });
          await until(() =>
            shownPicture(ITEM_PICTURE).evaluate(
              (shown) => shown.complete && shown.naturalWidth > 0,
            ),
          );
        },
      ],
    ],
  },
  {
    name: 'lesson: the explore step',
    open: async () => {
      await button('2').click();
      await button('Tiếp tục →').waitFor();
      await heldPicture(EXPLORE_PICTURE, 'HEAD');
    },
    controls: () => page.getByRole('main').getByRole('button'),
    changes: pictureArrivals(EXPLORE_PICTURE),
    back: 'Thoát bài',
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
    // Every tile, and its category's "Bỏ ra", which shows once the item is on.
    controls: () =>
      page.locator('main button[aria-pressed]').or(
        page
          .locator('main section')
          .filter({ has: tile(LONGEST_NAMED.name) })
          .locator('button'),
      ),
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
    name: 'tips: every card, a riddle answered at length',
    open: async () => {
      await page.route('**/meo.json', (route) =>
        route.fulfill({
          json: TIPS.map((card) =>
            card === LONG_ANSWERED ? { ...card, dap_an: LONG_ANSWER } : card,
          ),
        }),
      );
      await openScreen(page, 'Mẹo học', '💡 Mẹo học toán');
      await riddle().getByRole('button', { name: 'Xem đáp án' }).waitFor();
    },
    controls: () => page.getByRole('main').locator('button'),
    changes: [
      [
        `the answer of "${LONG_ANSWERED.title}" shown`,
        async () => {
          const ask = riddle().getByRole('button', { name: 'Xem đáp án' });
          await ask.click();
          await ask.waitFor({ state: 'hidden' });
        },
      ],
    ],
    back: '← Quay lại',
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
      await heldPicture(STORY_PICTURE, 'HEAD');
    },
    controls: () => page.getByRole('button', { name: /Trang trước|Trang sau/ }),
    changes: [
      ...pictureArrivals(STORY_PICTURE),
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
    // Where each control first showed.
    const standing = await shownBoxesOf(controls());
    assert.ok(standing.length > 1, name);
    for (const [what, change] of changes) {
      await change();
      const now = await shownBoxesOf(controls());
      const held = now.map((box, i) => box && (standing[i] ?? box));
      assert.deepEqual(now, held, `${name}: ${what}`);
      now.forEach((box, i) => (standing[i] ??= box));
    }
    assert.ok(standing.every(Boolean), `${name}: every control shown at last`);
    if (back) {
      for (const way of [back].flat()) await button(way).click();
      await waitForHome(page);
    }
  }
});
