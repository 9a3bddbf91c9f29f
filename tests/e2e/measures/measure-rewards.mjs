// Prints, each the median of several runs in Chromium through the browser
// transport, with the sample packs preloaded:
//   1. with all 346 lessons completed (and five items owned), a tap on
//      "Thành tích" to the interactive achievements screen (every badge drawn,
//      the shop catalog answered), against a tap on "Cài đặt" to the
//      interactive settings screen;
//   2. the certificate's save, from the tap on "📥 Tải về" (the dialog seam
//      answers at once) to the written file, against the dialog and
//      `write_binary_file` alone with the same payload.
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/measure-rewards.mjs [runs]
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { hostCall, startHost } from '../drivers/host.mjs';
import { curriculum, samplePacks, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';
import { CERTIFICATE_SAVE_OPTIONS, solidPng } from '../support/pictures.mjs';

const runs = Number(process.argv[2] ?? 7);
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const ms = (value) => `${value.toFixed(0)} ms`;
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;

/** Milliseconds from the tap on the side entry `name` until `ready()` holds in the page. */
async function tapToReady(page, name, ready) {
  await page.evaluate(() =>
    addEventListener('pointerdown', () => (window.tappedAt = performance.now()), {
      capture: true,
      once: true,
    }),
  );
  await page.getByRole('button', { name, exact: true }).click();
  const at = await page
    .waitForFunction(ready, null, { polling: 'raf' })
    .then((handle) => handle.jsonValue());
  const elapsed = await page.evaluate((t) => t - window.tappedAt, at);
  await page.getByRole('button', { name: '← Quay lại' }).click();
  await waitForHome(page);
  return elapsed;
}

const achievementsReady = () =>
  document.querySelector('[data-badge="collector"][data-unlocked="true"]') &&
  document.querySelectorAll('[data-badge]').length === 82 &&
  [...document.querySelectorAll('h2')].some((h) => h.textContent.startsWith('Bộ sưu tập')) &&
  performance.now();
const settingsReady = () =>
  [...document.querySelectorAll('h1')].some((h) => h.textContent === '⚙️ Cài đặt') &&
  document.querySelectorAll('button[aria-pressed]').length === 4 &&
  performance.now();

/** The certificate's save: tap to the button's return, in the page. */
async function certificateSave(page, file) {
  await hostCall(page, '__test/dialog-answer', file);
  return page.evaluate(async () => {
    const dialog = document.querySelector('[role="dialog"]');
    const button = [...dialog.querySelectorAll('button')].find(
      (b) => b.textContent === '📥 Tải về',
    );
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const started = performance.now();
    button.click();
    while (button.textContent === '📥 Tải về') await frame();
    while (button.textContent !== '📥 Tải về') await frame();
    return performance.now() - started;
  });
}

/** The save dialog and `write_binary_file` alone, as the page calls them. */
async function writeAlone(page, file, base64Data) {
  await hostCall(page, '__test/dialog-answer', file);
  return page.evaluate(
    async ([payload, dialogOptions]) => {
      const token = document.querySelector('meta[name="quillamo-token"]').content;
      const call = async (name, args) => {
        const response = await fetch(
          `http://ipc.localhost/${encodeURIComponent(name)}?token=${token}`,
          { method: 'POST', body: JSON.stringify(args) },
        );
        if (!response.ok) throw new Error(await response.text());
        return response.json();
      };
      const started = performance.now();
      const target = await call('plugin:dialog|save', dialogOptions);
      await call('write_binary_file', { path: target, base64Data: payload });
      return performance.now() - started;
    },
    [base64Data, CERTIFICATE_SAVE_OPTIONS],
  );
}

const work = await mkdtemp(path.join(tmpdir(), 'quillamo-measure-rewards-'));
const host = await startHost({ packsDir: samplePacks });
try {
  const { page } = await host.openPage();
  await waitForHome(page);
  const { activeProfileId } = await page.evaluate(() =>
    JSON.parse(localStorage.getItem('quillamo-profiles-raw')),
  );
  // A profile picture in the folder the asset scheme serves.
  const avatarDir = path.join(host.appData, 'user-content', 'avatar');
  await mkdir(avatarDir, { recursive: true });
  const avatar = path.join(avatarDir, `${activeProfileId}.png`);
  solidPng(avatar, '#1f6fd0', 256);
  const shop = JSON.parse(
    await readFile(new URL('../../../content/sample/common/shop.json', import.meta.url)),
  );
  await page.evaluate(
    ([id, url, owned]) => {
      const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
      registry.profiles[0].avatar = url;
      localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
      localStorage.setItem(
        `profile:${id}:quillamo-lop1-inventory`,
        JSON.stringify({ state: { ownedItemIds: owned }, version: 0 }),
      );
    },
    [
      activeProfileId,
      `http://asset.localhost/${host.token}/${encodeURIComponent(avatar)}?v=1`,
      shop.slice(0, 5).map((i) => i.id),
    ],
  );
  const all = Object.values(curriculum)
    .flat()
    .flatMap((topic) => topic.lessons);
  await seedProgress(page, {
    lessons: Object.fromEntries(
      all.map((l) => [l.id, { completed: true, bestScore: 1, stars: 3 }]),
    ),
    totalStars: 3 * all.length,
    streakDays: 30,
    certificateSyncInitialized: true,
    certificateShownGrades: [1, 2, 3, 4, 5],
  });

  const achievements = [];
  const settings = [];
  for (let i = 0; i < runs; i++) {
    achievements.push(await tapToReady(page, 'Thành tích', achievementsReady));
    settings.push(await tapToReady(page, 'Cài đặt', settingsReady));
  }

  await page.getByRole('button', { name: 'Thành tích', exact: true }).click();
  await page.getByRole('button', { name: '🖼 Xem giấy khen' }).first().click();
  await page
    .locator('[role="dialog"] image[data-picture="main"][href^="data:image/png"]')
    .waitFor();
  const saves = [];
  const writes = [];
  for (let i = 0; i < runs; i++) {
    const file = path.join(work, `certificate-${i}.png`);
    saves.push(await certificateSave(page, file));
    const payload = (await readFile(file)).toString('base64');
    writes.push(await writeAlone(page, path.join(work, `alone-${i}.png`), payload));
  }
  const size = (await readFile(path.join(work, 'certificate-0.png'))).length;

  console.log(`runs: ${runs} (median), Chromium through the browser transport`);
  console.log(
    `tap → interactive: achievements ${ms(median(achievements))}, settings ${ms(median(settings))}` +
      ` (${ratio(median(achievements), median(settings))})`,
  );
  console.log(
    `certificate save ${ms(median(saves))} against write_binary_file alone ${ms(median(writes))}` +
      ` (${ratio(median(saves), median(writes))}; PNG ${Math.round(size / 1024)} KiB)`,
  );
} finally {
  await host.stop();
  await rm(work, { recursive: true, force: true });
}
