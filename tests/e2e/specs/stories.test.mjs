// A sample story read in Chromium: its pictures shown, its clip requested, a
// page turned by the page timer on a paused page clock, then back to the
// list with the filters kept and the story list not fetched again. The clip
// requests are held unanswered, so no narration end can turn a page.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { HAND_PACE_MS } from '../drivers/handPace.mjs';
import { waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen, until } from '../drivers/sampleHome.mjs';
import { centreOf, holds } from '../support/boxes.mjs';

const STORY = 'vuon-cam-cua-ba';
let host;
let page;
const requests = [];
const heldClips = [];

before(async () => {
  ({ host, page } = await openSampleHome());
  page.on('request', (request) =>
    requests.push({ method: request.method(), path: new URL(request.url()).pathname }),
  );
  await page.route('**/assets/audio/**', (route) => heldClips.push(route));
  await page.clock.install();
  await page.reload();
  await waitForHome(page);
});
after(() => host?.stop());

const chip = (name, group) =>
  page.getByRole('group', { name: group }).getByRole('button', { name, exact: true });
const requested = (method, path) =>
  requests.filter((r) => r.method === method && r.path === path).length;
const pageLine = () => page.getByText(/^Trang \d+\/\d+$/).textContent();
/** A picture that has arrived and decoded. */
const shownPicture = (path) =>
  until(() =>
    page.evaluate(
      (suffix) => [...document.images].some((i) => i.src.endsWith(suffix) && i.naturalWidth > 0),
      path,
    ),
  );

test('the list: covers from the packs, filtered by grade and topic', async () => {
  await openScreen(page, 'Câu chuyện', '📚 Câu chuyện toán học');
  await shownPicture(`/assets/images/story-${STORY}/0-0.jpg`);
  await chip('Lớp 1', 'Lớp').click();
  await chip('Đếm và so sánh', 'Chủ đề').click();
  assert.deepEqual(
    await page
      .getByRole('button', { name: /trang$/ })
      .locator('span.text-xl')
      .allTextContents(),
    ['Vườn cam của bà'],
  );
});

test('a story reads with its picture and clip and turns by its page timer', async () => {
  // Frozen from here: only runFor moves the page's timers.
  await page.clock.pauseAt(Date.now() + 1000);
  await page.getByRole('button', { name: /Vườn cam của bà/ }).click();
  assert.equal(await pageLine(), 'Trang 1/4');
  await shownPicture(`/assets/images/story-${STORY}/0-0.jpg`);
  const clip = `/assets/audio/story-${STORY}/0-0.opus`;
  await until(() => heldClips.some((route) => route.request().url().endsWith(clip)));
  assert.equal(requested('GET', clip), 1);

  const text = await page.locator('main section p').textContent();
  const duration = Math.max(10_000, (text.length / 12) * 1000 + 6000);
  await page.clock.runFor(duration - 1000);
  assert.equal(await pageLine(), 'Trang 1/4');
  await page.clock.runFor(1000);
  await page.getByText('Trang 2/4', { exact: true }).waitFor();
  await shownPicture(`/assets/images/story-${STORY}/1-0.jpg`);
});

test('a double-click on "Trang sau →" turns one page; before the last page it shows the last page and keeps the story open', async () => {
  const next = page.getByRole('button', { name: 'Trang sau →' });
  await next.dblclick();
  assert.deepEqual(await page.getByText(/^Trang \d+\/\d+$/).allTextContents(), ['Trang 3/4']);
  // The page's clock stands still: the next double-click is one of its own
  // once it has run past the wait.
  await page.clock.runFor(HAND_PACE_MS);
  // The buttons stand where they will once a page's picture is drawn: page
  // 3's drawn, and page 4's at hand, drawn as soon as the page shows.
  const third = `/assets/images/story-${STORY}/2-0.jpg`;
  await shownPicture(third);
  await page.evaluate(
    (src) => {
      const picture = new Image();
      picture.src = src;
      return picture.decode();
    },
    (await page.locator(`img[src$="${third}"]`).getAttribute('src')).replace('2-0.jpg', '3-0.jpg'),
  );
  const at = centreOf(await next.boundingBox());
  await page.mouse.dblclick(at.x, at.y);
  assert.deepEqual(await page.getByText(/^Trang \d+\/\d+$/).allTextContents(), ['Trang 4/4']);
  // The rest of the double-click met "Xong rồi! 🎉", which closes the story.
  await shownPicture(`/assets/images/story-${STORY}/3-0.jpg`);
  const done = page.getByRole('button', { name: 'Xong rồi! 🎉' });
  assert.ok(holds(await done.boundingBox(), at), 'the double-click ended beside "Xong rồi! 🎉"');
});

test('closing returns to the list with the filters kept, without fetching it again', async () => {
  await page.getByRole('button', { name: '← Quay lại' }).click();
  await page.getByRole('heading', { name: '📚 Câu chuyện toán học' }).waitFor();
  assert.equal(await chip('Lớp 1', 'Lớp').getAttribute('aria-pressed'), 'true');
  assert.equal(await chip('Đếm và so sánh', 'Chủ đề').getAttribute('aria-pressed'), 'true');
  assert.equal(requested('GET', '/stories.json'), 1);
});
