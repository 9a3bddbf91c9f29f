// Prints the time from the tap on "💾 Lưu & áp dụng ngay" in the quick editor
// to the first frame showing the edited screen (g2-1.1's first screen with a
// new narration text, the lesson saved to a temporary workspace), in Chromium
// through the browser transport with the sample packs preloaded: the median,
// the fastest and the slowest of several runs.
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/measure-authoring.mjs [runs]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openLesson } from '../drivers/authoringHarness.mjs';
import { startHost } from '../drivers/host.mjs';
import { samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';

const runs = Number(process.argv[2] ?? 15);
const studio = await mkdtemp(path.join(tmpdir(), 'quillamo-measure-authoring-'));
const host = await startHost({
  authoring: true,
  packsDir: samplePacks,
  env: { QUILLAMO_APP_DIR: path.join(studio, 'app') },
});
try {
  const { page } = await host.openPage();
  await waitForHome(page);
  await openLesson(page, 2, 'g2-1.1');
  const times = [];
  for (let run = 0; run < runs; run++) {
    await page.getByRole('button', { name: '🛠️ Sửa nhanh' }).click();
    const box = page.getByRole('textbox', { name: 'JSON' });
    const item = JSON.parse(await box.inputValue());
    const text = `Lần sửa ${run}: hộp nào nhiều que tính hơn?`;
    await box.fill(JSON.stringify({ ...item, audio: text }, null, 2));
    // From the tap to the frame after the screen shows the new text.
    const elapsed = await page.evaluate(async (expected) => {
      const screenArea = document.querySelector('main > div:last-child');
      const save = [...document.querySelectorAll('button')].find(
        (b) => b.textContent === '💾 Lưu & áp dụng ngay',
      );
      const shown = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (!screenArea.textContent.includes(expected)) return;
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now()));
        });
        observer.observe(screenArea, { subtree: true, childList: true, characterData: true });
      });
      const start = performance.now();
      save.click();
      return (await shown) - start;
    }, text);
    times.push(elapsed);
  }
  times.sort((a, b) => a - b);
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(
    `quick edit, "💾 Lưu & áp dụng ngay" to the edited screen shown (${runs} runs): ` +
      `median ${ms(times[runs >> 1])}, fastest ${ms(times[0])}, slowest ${ms(times.at(-1))}`,
  );
} finally {
  await host.stop();
  await rm(studio, { recursive: true, force: true });
}
