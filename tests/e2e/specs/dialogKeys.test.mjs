// A dialog keeps the keyboard, at 1200x800 and at the window's smallest size:
// while the mascot's zoom, the storage notice or a banner's opened text
// during a lesson is up, Tab and Shift+Tab go round inside it (the text's
// round takes in the banner lines, which open and close it), and the keys
// that once reached what lies beneath do nothing there: Return after Tabs
// switches no grade and opens no second dialog, leaves no notice unread, and
// answers no lesson item, nor does a digit. Whichever way a dialog closes,
// the focus goes back to what opened it: "Phóng to" after a tap outside the
// zoom.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { focusAwayFrom } from '../drivers/focus.mjs';
import { startHost } from '../drivers/host.mjs';
import { samplePacks, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';

// The GTK window's smallest size is 900x640 (src/shell/gtk/gtk_shell.cpp).
const SIZES = [
  { width: 1200, height: 800 },
  { width: 900, height: 640 },
];
const ZOOM = 'Linh vật của bé';
const NOTICE = 'Thông báo về dữ liệu học tập của bé';
// A setting too large to read: the notice tells it until "Đã hiểu".
const UNREADABLE_SETTINGS = [
  'quillamo-lop1-player-settings',
  '{"state":{"defaultReadingRate":1e999},"version":0}',
];
const TAB = 'Tab';
const BACK_TAB = 'Shift+Tab';
// As many Tabs as took the focus from the zoom to "Lớp 3" beneath it.
const PRESSES = 4;

let work;
let faultFile;
let host;
let page;
before(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'quillamo-dialog-keys-'));
  faultFile = path.join(work, 'storage-fault');
  await writeFile(faultFile, '');
  host = await startHost({ packsDir: samplePacks, env: { QUILLAMO_STORAGE_FAULT: faultFile } });
  ({ page } = await host.openPage());
  await waitForHome(page);
  await seedProgress(page, { tutorialShown: true });
});
after(async () => {
  await host?.stop();
  await rm(work, { recursive: true, force: true });
});

/**
 * Presses `key` `times` times; answers, for each press that took the focus
 * out of what `inside` (a selector) matches, where it went.
 */
async function strays(key, times, inside) {
  const out = [];
  for (let i = 0; i < times; i += 1) {
    await page.keyboard.press(key);
    const at = await page.evaluate((selector) => {
      const focused = document.activeElement;
      if (focused?.closest(selector)) return null;
      if (focused === null || focused === document.body) return 'nothing';
      const name = focused.getAttribute('aria-label') ?? focused.textContent;
      return name.trim().slice(0, 30);
    }, inside);
    if (at !== null) out.push(`${key} ${i + 1}: ${at}`);
  }
  return out;
}

/** Lets the page draw twice, so what a key started has shown. */
const drawn = () =>
  page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );

const dialogNames = () =>
  page.getByRole('dialog').evaluateAll((all) => all.map((d) => d.getAttribute('aria-label')));

/** Home again at `size`, with the storage fault `fault` (or none) found at the start. */
async function homeAt(size, fault = '') {
  await writeFile(faultFile, fault);
  await page.setViewportSize(size);
  await page.reload();
  await waitForHome(page);
}

for (const size of SIZES) {
  const at = `${size.width}x${size.height}`;

  test(`${at}: the mascot's zoom keeps the keys; a tap outside gives the focus back to "Phóng to"`, async (t) => {
    await homeAt(size);
    const opener = page.getByRole('button', { name: 'Phóng to' });
    const zoom = page.getByRole('dialog', { name: ZOOM });
    const inZoom = `[aria-label="${ZOOM}"]`;
    await opener.click();
    await zoom.waitFor();
    const tabbed = await strays(TAB, PRESSES, inZoom);
    await page.keyboard.press('Enter');
    await drawn();
    const after = {
      grade: await page.getByRole('tab', { selected: true }).textContent(),
      dialogs: await dialogNames(),
    };
    t.diagnostic(
      `Tabs out of the zoom: ${JSON.stringify(tabbed)}; then Return: ${JSON.stringify(after)}`,
    );
    assert.deepEqual(tabbed, []);
    // Return fell on the zoom's own "Đóng".
    assert.deepEqual(after, { grade: 'Lớp 1', dialogs: [] });
    assert.equal(await focusAwayFrom(opener), null, 'the focus back on "Phóng to"');

    await opener.click();
    await zoom.waitFor();
    assert.deepEqual(await strays(BACK_TAB, PRESSES, inZoom), []);
    // A tap on the veil, at a corner of the window.
    await page.mouse.click(5, size.height - 5);
    await zoom.waitFor({ state: 'detached' });
    assert.equal(await focusAwayFrom(opener), null, 'the focus back on "Phóng to"');
  });

  test(`${at}: the storage notice keeps the keys; home stays until "Đã hiểu"`, async (t) => {
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), UNREADABLE_SETTINGS);
    await homeAt(size);
    const notice = page.getByRole('dialog', { name: NOTICE });
    const understood = notice.getByRole('button', { name: 'Đã hiểu' });
    await notice.waitFor();
    assert.equal(await focusAwayFrom(understood), null, '"Đã hiểu" focused');
    const inNotice = `[aria-label="${NOTICE}"]`;
    const tabbed = [
      ...(await strays(BACK_TAB, PRESSES, inNotice)),
      ...(await strays(TAB, PRESSES, inNotice)),
    ];
    t.diagnostic(`Tabs out of the notice: ${JSON.stringify(tabbed)}`);
    assert.deepEqual(tabbed, []);
    // Return on "Đã hiểu": the notice read, and home still there.
    await page.keyboard.press('Enter');
    await notice.waitFor({ state: 'detached' });
    assert.ok(await page.locator('[data-lesson-id="1.1"]').isVisible(), 'still on home');
  });

  test(`${at}: a banner's opened text during a lesson keeps the keys; the item is not answered`, async (t) => {
    await homeAt(size, 'disk_full');
    const line = page.getByRole('alert').locator('button[aria-expanded]');
    await page.locator('[data-lesson-id="1.1"]:enabled').click();
    await page.locator('section [data-value]').first().waitFor();
    const lesson = () =>
      page.evaluate(() => ({
        progress:
          document.querySelector('[role=progressbar]')?.getAttribute('aria-valuenow') ?? 'left',
        status: document.querySelector('[role=status]')?.textContent.trim() ?? 'left',
      }));
    const before = await lesson();
    await line.click();
    const text = page.locator(`#${await line.getAttribute('aria-controls')}`);
    await text.waitFor();
    const inReach = `#${await text.getAttribute('id')}, [data-storage-banner]`;
    const tabbed = [
      ...(await strays(TAB, PRESSES, inReach)),
      ...(await strays(BACK_TAB, PRESSES, inReach)),
    ];
    // The item's own keys, then Return where the Tabs left the focus.
    await page.keyboard.press('2');
    await strays(TAB, PRESSES - 1, inReach);
    await page.keyboard.press('Enter');
    await drawn();
    const after = await lesson();
    t.diagnostic(
      `Tabs out of the text: ${JSON.stringify(tabbed)}; the lesson after the keys: ${JSON.stringify(after)}`,
    );
    assert.deepEqual(tabbed, []);
    assert.deepEqual(after, before);
    // Return fell on the text's own "Đóng".
    await text.waitFor({ state: 'detached' });
    assert.equal(await focusAwayFrom(line), null, 'the focus back on the line');
    await page.getByRole('button', { name: 'Thoát bài' }).click();
    await waitForHome(page);
  });
}
