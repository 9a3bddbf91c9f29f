// The parents area with the sample packs: the gate, the dashboard, profiles
// added, renamed and deleted, and the content update against the
// content-server stand-in, after which the shop shows the server's items.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { buildDir, startHost } from '../drivers/host.mjs';
import {
  buildPack,
  copySamplePacks,
  pageUrl,
  readProfileRecords,
  samplePacks,
  seedProgress,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { wordsInButtonsPlace } from '../../desktop/pageWatch.mjs';
import { centreOf, holds } from '../support/boxes.mjs';

const root = path.resolve(buildDir, '..');
const serverItem = { id: 'non-la', name: 'Nón lá', price: 15, category: 'look' };

/** Replaces the served common pack by one whose shop also sells `serverItem`. */
async function serveNewerCommonPack(folder) {
  const source = path.join(folder, 'common-src');
  await cp(path.join(root, 'content/sample/common'), source, { recursive: true });
  const shopFile = path.join(source, 'shop.json');
  const shop = JSON.parse(await readFile(shopFile, 'utf8'));
  await writeFile(shopFile, JSON.stringify([...shop, serverItem]));
  await cp(
    path.join(source, 'assets/shop/mu-sinh-nhat.png'),
    path.join(source, `assets/shop/${serverItem.id}.png`),
  );
  const pack = path.join(folder, 'common.pack');
  buildPack(source, pack, 'common', ['--version', '2']);
  const bytes = await readFile(pack);
  const catalogFile = path.join(folder, 'catalog.json');
  const catalog = JSON.parse(await readFile(catalogFile, 'utf8'));
  const common = catalog.packs.find((entry) => entry.grade === 'common');
  common.sha256 = createHash('sha256').update(bytes).digest('hex');
  common.size = bytes.length;
  await writeFile(catalogFile, JSON.stringify(catalog));
  return catalog;
}

describe('parents area', () => {
  let served;
  let server;
  let host;
  let page;
  let catalog;

  before(async () => {
    served = await copySamplePacks();
    catalog = await serveNewerCommonPack(served.dir);
    server = await startContentServer(served.dir);
    host = await startHost({ packsDir: samplePacks });
    ({ page } = await host.openPage(pageUrl(server.baseUrl)));
    await waitForHome(page);
  });
  after(async () => {
    await host?.stop();
    await server?.stop();
    await served?.remove();
  });

  const button = (name) => page.getByRole('button', { name, exact: true });
  /** The armed delete button of `row`, once a new press would delete. */
  const confirmation = (row) =>
    row.getByRole('button', { name: 'Bấm lần nữa để xoá hẳn', disabled: false });
  const registry = async () => (await readProfileRecords(page)).registry;

  test('a wrong answer keeps the gate; the right one shows the dashboard', async () => {
    await seedProgress(page, {
      lessons: { 1.1: { completed: true, bestScore: 0.5, stars: 1 } },
      totalStars: 1,
      streakDays: 2,
    });
    await button('Phụ huynh').click();
    const question = await page.getByTestId('gate-question').textContent();
    await page.getByRole('spinbutton', { name: 'Đáp số' }).fill('1');
    await button('Vào').click();
    await page.getByText('Chưa đúng, thử lại nhé.').waitFor();
    assert.equal(await page.getByTestId('gate-question').textContent(), question);
    await unlockParents(page);
    assert.deepEqual(await page.getByTestId('summary').locator('span.text-3xl').allTextContents(), [
      '1/346',
      '1',
      '2',
    ]);
    assert.match(await page.getByTestId('weak-lessons').textContent(), /^1\.1 · .*50%$/);
  });

  test('profiles are added, renamed and deleted; Return held adds one', async () => {
    await button('+ Thêm bé (tối đa 4)').focus();
    for (let press = 0; press < 10; press += 1) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    const [first, second, ...more] = (await registry()).profiles;
    assert.deepEqual(more, [], 'Return held added more than one child');
    assert.equal(second.name, 'Bé 2');
    const field = page.getByTestId(`profile-${second.id}`).getByRole('textbox', { name: 'Tên bé' });
    await field.fill('  Mai  ');
    await field.blur();
    await page.waitForFunction(
      (id) =>
        JSON.parse(localStorage.getItem('quillamo-profiles-raw')).profiles.find((p) => p.id === id)
          ?.name === 'Mai',
      second.id,
    );
    await button('+ Thêm bé (tối đa 4)').click();
    await button('+ Thêm bé (tối đa 4)').click();
    assert.equal(await button('+ Thêm bé (tối đa 4)').isDisabled(), true);

    const row = page.getByTestId(`profile-${second.id}`);
    await row.getByRole('button', { name: '🗑 Xoá hồ sơ' }).click();
    await confirmation(row).click();
    await row.waitFor({ state: 'detached' });
    const now = await registry();
    assert.deepEqual(
      now.profiles.map((p) => p.name),
      [first.name, 'Bé 3', 'Bé 4'],
    );
    assert.equal(now.activeProfileId, first.id);
  });

  /**
   * Clicks `locator` once at each of `stamps` (ms since the epoch) as the
   * engine's input, each click stamped with its time, so that the rhythm the
   * page sees does not hang on how fast the machine sends them; `afterFirst`
   * is awaited between the first click and the others.
   */
  const stampedClicks = async (locator, stamps, afterFirst) => {
    const input = await page.context().newCDPSession(page);
    const at = centreOf(await locator.boundingBox());
    for (const [i, stamp] of stamps.entries()) {
      if (i === 1) await afterFirst();
      for (const type of ['mousePressed', 'mouseReleased']) {
        await input.send('Input.dispatchMouseEvent', {
          type,
          ...at,
          button: 'left',
          clickCount: i + 1,
          timestamp: stamp / 1000,
        });
      }
    }
    await input.detach();
  };

  test('a double-click, a slow triple-click and Return held down delete no child; Escape disarms; a new Return deletes, the keyboard staying in the list', async () => {
    const [, child, next] = (await registry()).profiles;
    const row = page.getByTestId(`profile-${child.id}`);
    const ask = row.getByRole('button', { name: '🗑 Xoá hồ sơ' });
    const listed = async () => (await registry()).profiles.some((p) => p.id === child.id);
    const focused = (locator) => locator.evaluate((element) => element === document.activeElement);

    await ask.dblclick();
    await confirmation(row).waitFor();
    assert.equal(await listed(), true, 'a double-click deleted the child');
    // A click beside the button takes the focus from it; Escape brings it back.
    await page.getByRole('heading', { name: 'Hồ sơ các bé' }).click();
    assert.equal(await focused(row.getByRole('button', { name: 'Bấm lần nữa để xoá hẳn' })), false);
    await page.keyboard.press('Escape');
    await ask.waitFor();
    assert.equal(await focused(ask), true, 'the focus did not come back to the button');

    // Clicks 300 ms apart, at the browser's 500 ms double-click time: by the
    // time the page hears the second and third the button is ready, but each
    // is the rest of the click before.
    const first = Date.now();
    await stampedClicks(ask, [first, first + 300, first + 600], () => confirmation(row).waitFor());
    assert.equal(await listed(), true, 'a slow triple-click deleted the child');
    await confirmation(row).waitFor();
    await page.keyboard.press('Escape');
    await ask.waitFor();

    // The first keydown asks; the repeats, once the double-click time has
    // passed, are still the same press.
    await page.keyboard.down('Enter');
    await confirmation(row).waitFor();
    for (let repeat = 0; repeat < 10; repeat += 1) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    assert.equal(await listed(), true, 'Return held down deleted the child');
    await page.keyboard.press('Enter');
    await row.waitFor({ state: 'detached' });
    assert.equal(await listed(), false);
    // The keyboard goes on from the next child's row, and the deletion is told.
    const nextName = page
      .getByTestId(`profile-${next.id}`)
      .getByRole('textbox', { name: 'Tên bé' });
    assert.equal(await focused(nextName), true, "the focus left the children's list");
    assert.equal(
      await page
        .getByRole('status')
        .filter({ hasText: `Đã xoá hồ sơ của ${child.name}.` })
        .count(),
      1,
    );
  });

  test('a double-click on the armed button deletes that child alone and leaves the keys to no name; a click the engine counts as a second deletes once the button is ready; each deletion is told, the same name twice', async () => {
    // The dashboard again, with a status region that has told nothing yet.
    await button('← Quay lại').click();
    await button('Phụ huynh').click();
    await unlockParents(page);
    const region = page
      .locator('section')
      .filter({ has: page.getByRole('heading', { name: 'Hồ sơ các bé' }) })
      .getByRole('status');
    assert.equal(await region.textContent(), '');
    await region.evaluate((element) => {
      element.told = [];
      new MutationObserver((changes) => {
        for (const change of changes) {
          for (const node of change.addedNodes) element.told.push(node.textContent);
        }
      }).observe(element, { childList: true, subtree: true });
    });
    await button('+ Thêm bé (tối đa 4)').click();
    await button('+ Thêm bé (tối đa 4)').click();
    const [first, child, next, namesake] = (await registry()).profiles;
    assert.equal(namesake.name, child.name, 'a new child is named by the count, as one before her');

    // The first click deletes; the next row moves up under the pointer, and
    // the rest of the double-click meets its delete button.
    const row = page.getByTestId(`profile-${child.id}`);
    await row.getByRole('button', { name: '🗑 Xoá hồ sơ' }).click();
    const at = centreOf(await confirmation(row).boundingBox());
    await page.mouse.dblclick(at.x, at.y);
    const nextDelete = page.getByTestId(`profile-${next.id}`).getByRole('button', { name: /xoá/i });
    assert.ok(holds(await nextDelete.boundingBox(), at), 'the next row did not move up');
    assert.equal(await nextDelete.textContent(), '🗑 Xoá hồ sơ');
    const names = [first.name, next.name, namesake.name];
    assert.deepEqual(
      (await registry()).profiles.map((p) => p.name),
      names,
    );
    assert.equal(
      await page
        .getByRole('textbox')
        .evaluateAll((fields) => fields.includes(document.activeElement)),
      false,
      'a name field took the keys',
    );
    await page.keyboard.type('x');
    await page.evaluate(() => document.activeElement?.blur());
    assert.deepEqual(
      (await registry()).profiles.map((p) => p.name),
      names,
    );

    // 600 ms apart by their stamps: the second comes after the page's wait,
    // though the engine counts it as a double-click's second.
    const last = page.getByTestId(`profile-${namesake.id}`);
    const stamp = Date.now();
    await stampedClicks(
      last.getByRole('button', { name: '🗑 Xoá hồ sơ' }),
      [stamp, stamp + 600],
      () => confirmation(last).waitFor(),
    );
    await last.waitFor({ state: 'detached' });
    const told = `Đã xoá hồ sơ của ${child.name}.`;
    assert.deepEqual(await region.evaluate((element) => element.told), [told, told]);
  });

  test('the content update: "updated" for a double-click, then "already_latest", then the not-found message', async () => {
    const check = button('Kiểm tra cập nhật');
    const status = page.getByRole('status');
    const updated = status.getByText(
      '✅ Đã cập nhật xong! Vào lại Cửa hàng/Câu chuyện để xem nội dung mới.',
    );
    // The quick server's update is done before the rest of the double-click,
    // which finds the button ready again and runs no second check.
    const first = Date.now();
    await stampedClicks(check, [first, first + 300], () => updated.waitFor());
    assert.deepEqual(
      { updated: await updated.count(), button: await check.isEnabled() },
      { updated: 1, button: true },
      'the rest of the double-click ran a second check',
    );
    await check.click();
    await status.getByText('✅ Bạn đang dùng bản mới nhất rồi!').waitFor();

    await writeFile(
      path.join(served.dir, 'catalog.json'),
      JSON.stringify({ packs: catalog.packs.filter((entry) => entry.grade !== 'common') }),
    );
    await check.click();
    await status
      .getByText('Máy chủ chưa có gói nội dung chung để cập nhật. Hãy thử lại sau.')
      .waitFor();
    assert.equal(
      await status.locator('.text-gray-600').textContent(),
      'Không tìm thấy gói nội dung phụ trợ trên máy chủ',
    );
  });

  test("the rest of a double-click on words that took a button's place selects nothing and reaches nothing", async () => {
    await page.evaluate(wordsInButtonsPlace);
    await button('Hỏi').dblclick();
    const words = page.locator('[data-heard]');
    assert.deepEqual(
      {
        heard: await words.getAttribute('data-heard'),
        selection: await page.evaluate(() => getSelection().toString()),
      },
      { heard: '0', selection: '' },
    );
    await words.evaluate((element) => element.parentElement.remove());
  });

  test("the shop then sells the server's items", async () => {
    await button('← Quay lại').click();
    await waitForHome(page);
    await button('Cửa hàng').click();
    const picture = page
      .getByTestId(`shop-item-${serverItem.id}`)
      .getByRole('img', { name: serverItem.name });
    await picture.waitFor();
    // Drawn once its bytes have come and been decoded; a picture that fails rejects.
    assert.ok(
      await picture.evaluate((img) =>
        img.decode().then(
          () => img.naturalWidth > 0,
          () => false,
        ),
      ),
    );
  });
});
