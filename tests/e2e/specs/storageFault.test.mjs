// Saves that may not reach the disk: the host reports a fault
// (QUILLAMO_STORAGE_FAULT, a test seam) or the page's own storage refuses a
// write. Every screen shows a banner that says why, fitted above the screen;
// nothing promises a choice will be kept. Once saving works again the page
// stores every record again and the banner goes when the host has answered
// (the browser transport's storage is Chromium's own: "checked": false).
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { openScreen } from '../drivers/sampleHome.mjs';

const PLAYER_SETTINGS_KEY = 'quillamo-lop1-player-settings';
// Past the regular checks while a fault stands, on a busy machine.
const RECOVERY_MS = 60_000;

const saveFaultBanner = (page) =>
  page.getByRole('alert').filter({ hasText: /^Không lưu được tiến độ/ });

/** `locator` lies wholly inside the window, and the page itself has not scrolled. */
async function inWindow(page, locator) {
  const box = await locator.boundingBox();
  const { width, height } = page.viewportSize();
  const scrolled = await page.evaluate(() => document.scrollingElement.scrollTop);
  return scrolled === 0 && box.y >= 0 && box.y + box.height <= height && box.x + box.width <= width;
}

/** Every local-storage record of the page. */
const storedItems = (page) =>
  page.evaluate(() =>
    Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])),
  );

/** The records of each `learner_storage_holds` the page sends from now on. */
function heldAsks(page) {
  const asks = [];
  page.on('request', (request) => {
    if (request.url().startsWith('http://ipc.localhost/learner_storage_holds')) {
      asks.push(JSON.parse(request.postData()).records);
    }
  });
  return asks;
}

for (const [fault, why] of [
  ['disk_full', /ổ đĩa của máy đã đầy/i],
  ['read_only', /chỉ cho đọc, không cho ghi/],
]) {
  test(`${fault}: the banner on every screen says why; no choice is promised`, async () => {
    const host = await startHost({
      packsDir: samplePacks,
      env: { QUILLAMO_STORAGE_FAULT: fault },
    });
    try {
      const { page } = await host.openPage();
      await page.setViewportSize({ width: 1200, height: 800 });
      await waitForHome(page);
      const banner = saveFaultBanner(page);
      await banner.waitFor();
      assert.match(await banner.textContent(), why);
      // The side bar fits below the banner: its last entry is not cut.
      const settings = page.getByRole('button', { name: 'Cài đặt', exact: true });
      assert.ok(await inWindow(page, settings));

      await page.getByRole('tab', { name: 'Lớp 2' }).click();
      await page.getByRole('tab', { name: 'Lớp 2', selected: true }).waitFor();
      assert.equal(await page.getByRole('dialog').count(), 0);

      await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
      await banner.waitFor();
    } finally {
      await host.stop();
    }
  });
}

test('a fault that ends while the page is open: what the stores wrote is stored again and asked for, then the banner goes', async (t) => {
  const work = await mkdtemp(path.join(tmpdir(), 'quillamo-fault-'));
  const faultFile = path.join(work, 'fault');
  await writeFile(faultFile, 'disk_full\n');
  const host = await startHost({
    packsDir: samplePacks,
    env: { QUILLAMO_STORAGE_FAULT: faultFile },
  });
  try {
    const { page } = await host.openPage();
    await waitForHome(page);
    const banner = saveFaultBanner(page);
    await banner.waitFor();
    const asks = heldAsks(page);

    // During the fault: the child's choice of speed.
    await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
    await page.getByRole('button', { name: '1.25x' }).click();
    await page.getByRole('button', { name: '1.25x', pressed: true }).waitFor();

    await rm(faultFile);
    const faultEnded = Date.now();
    await banner.waitFor({ state: 'detached', timeout: RECOVERY_MS });
    t.diagnostic(
      `banner gone ${((Date.now() - faultEnded) / 1000).toFixed(1)} s after the fault ended`,
    );
    // The host is asked for the stores' own texts, each as the page's storage holds it.
    const asked = asks.at(-1);
    const stored = await storedItems(page);
    for (const [key, text] of Object.entries(asked)) assert.equal(stored[key] ?? null, text, key);
    assert.equal(JSON.parse(asked[PLAYER_SETTINGS_KEY]).state.defaultReadingRate, 1.25);
  } finally {
    await host.stop();
    await rm(work, { recursive: true, force: true });
  }
});

test('a write the full page storage refused is stored once there is room, and the banner goes', async () => {
  const host = await startHost({ packsDir: samplePacks });
  try {
    const { page } = await host.openPage();
    await waitForHome(page);
    await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
    // Fill the origin's local storage to the last character.
    await page.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; i += 1) {
        try {
          localStorage.setItem(`filler-${i}`, chunk);
        } catch {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
    });

    await page.getByRole('button', { name: '1.25x' }).click();
    const banner = saveFaultBanner(page);
    await banner
      .filter({ hasText: 'Phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy' })
      .waitFor();
    const stored = await storedItems(page);
    assert.notEqual(
      JSON.parse(stored[PLAYER_SETTINGS_KEY] ?? 'null')?.state.defaultReadingRate,
      1.25,
    );

    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) {
        if (key.startsWith('filler-')) localStorage.removeItem(key);
      }
    });
    await banner.waitFor({ state: 'detached', timeout: RECOVERY_MS });
    await page.reload();
    await waitForHome(page);
    await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
    await page.getByRole('button', { name: '1.25x', pressed: true }).waitFor();
  } finally {
    await host.stop();
  }
});
