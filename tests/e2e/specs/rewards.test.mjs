// The reward screens with the sample packs: every shop item has its picture;
// buying and equipping dresses the mascot on home; a completed grade's
// certificate, with a picture uploaded through the parents area, is saved
// through the dialog seam as a 1200 x 920 PNG.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { HAND_PACE_MS } from '../drivers/handPace.mjs';
import { buildDir, hostCall, startHost } from '../drivers/host.mjs';
import { curriculum, samplePacks, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { centreOf, holds } from '../support/boxes.mjs';
import { certificateSpots, near, pictureSize, pixel, solidPng } from '../support/pictures.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const shop = JSON.parse(await readFile(path.join(root, 'content/sample/common/shop.json'), 'utf8'));

test('every item of the sample shop has its picture in the common pack', () => {
  const listing = execFileSync(
    path.join(buildDir, 'quillamo-pack'),
    ['list', path.join(samplePacks, 'common.pack')],
    { encoding: 'utf8' },
  );
  const entries = new Set(listing.split('\n').map((line) => line.split('\t')[0]));
  assert.ok(shop.length > 0);
  for (const item of shop) {
    const extension = item.category === 'background' ? 'jpg' : 'png';
    assert.ok(entries.has(`assets/shop/${item.id}.${extension}`), item.id);
  }
});

describe('rewards', () => {
  let host;
  let page;
  let work;
  const grade1 = curriculum['1'].flatMap((topic) => topic.lessons);

  before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'quillamo-rewards-'));
    host = await startHost({ packsDir: samplePacks });
    ({ page } = await host.openPage());
    await waitForHome(page);
  });
  after(async () => {
    await host?.stop();
    await rm(work, { recursive: true, force: true });
  });

  const button = (name) => page.getByRole('button', { name, exact: true });

  test('buying takes the coins; in the collection a double-click or Return held down puts the item on once and a later press takes it off; worn, it dresses the mascot on home', async () => {
    await seedProgress(page, { coins: 100 });
    const look = shop.find((item) => item.category === 'look');
    await button('Cửa hàng').click();
    const card = page.getByTestId(`shop-item-${look.id}`);
    await card.getByRole('button', { name: `🪙 ${look.price}` }).click();
    await page
      .getByTestId('coins')
      .getByText(`🪙 ${100 - look.price}`)
      .waitFor();
    await card.getByRole('button', { name: '✓ Đã có' }).waitFor();

    await button('🎒 Kho sưu tập').click();
    const item = page.getByRole('button', { name: new RegExp(look.name) });
    const worn = async () => (await item.getAttribute('aria-pressed')) === 'true';
    // The rest of a double-click, and the repeats of Return held down, would
    // each take off again what the first press put on.
    const at = centreOf(await item.boundingBox());
    await page.mouse.dblclick(at.x, at.y);
    assert.equal(await worn(), true, 'a double-click left the item off');
    // Worn, it stands where it stood: the rest met it.
    assert.ok(holds(await item.boundingBox(), at), 'the double-click ended beside the item');
    await page.waitForTimeout(HAND_PACE_MS);
    await item.click();
    assert.equal(await worn(), false, 'a press after the wait left the item on');
    await page.waitForTimeout(HAND_PACE_MS); // the hand goes to the keys
    await item.focus();
    for (let press = 0; press < 6; press++) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    assert.equal(await worn(), true, 'Return held down left the item off');
    await button('← Quay lại').click();
    await button('← Về trang chủ').click();
    await waitForHome(page);
    const figure = page.locator('header [data-testid="mascot-figure"] img');
    await figure.and(page.locator(`[src$="/assets/shop/${look.id}.png"]`)).waitFor();
    assert.ok(await figure.evaluate((img) => img.complete && img.naturalWidth > 0));
  });

  test('home opens a completed grade\'s certificate; "📥 Tải về" writes it where the dialog says', async () => {
    const picture = path.join(work, 'be.png');
    const avatarColour = '#1f6fd0';
    solidPng(picture, avatarColour);
    await button('Phụ huynh').click();
    await unlockParents(page);
    await hostCall(page, '__test/dialog-answer', picture);
    await button('Đổi ảnh').click();
    await page.locator('li[data-testid^="profile-"] img[src*="?v="]').waitFor();
    await button('← Quay lại').click();

    const lessons = Object.fromEntries(
      grade1.map((lesson) => [lesson.id, { completed: true, bestScore: 1, stars: 3 }]),
    );
    await seedProgress(page, {
      lessons,
      totalStars: 3 * grade1.length,
      certificateSyncInitialized: true,
    });
    const dialog = page.getByRole('dialog', { name: 'Chứng nhận Lớp 1' });
    await dialog.locator('image[data-picture="main"][href^="data:image/png"]').waitFor();
    await dialog.getByText(`⭐ ${3 * grade1.length} sao đã đạt được`).waitFor();

    const saved = path.join(work, 'giay-khen.png');
    await hostCall(page, '__test/dialog-answer', saved);
    await dialog.getByRole('button', { name: '📥 Tải về' }).click();
    await dialog.getByRole('button', { name: 'Đang lưu...' }).waitFor({ state: 'detached' });
    assert.equal(await dialog.getByRole('alert').count(), 0);
    assert.ok(existsSync(saved) && (await stat(saved)).size > 0);
    assert.deepEqual(pictureSize(saved), [1200, 920]);
    for (const [spot, [x, y], colour] of certificateSpots(avatarColour)) {
      const rgb = pixel(saved, x, y);
      assert.ok(near(rgb, colour), `${spot}: ${rgb} is not ${colour}`);
    }
  });
});
