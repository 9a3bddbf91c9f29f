// Prints the tips screen's time to interactive with 300 cards against the same
// mix of 30 (each figure kind equally often), each the median of several
// runs, and the ratio of their costs per card (the goal: at most 1.5).
//
//   QUILLAMO_BUILD_DIR=build node tests/e2e/measures/measure-tips.mjs [runs]
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startHost } from '../drivers/host.mjs';
import { samplePacksWith, waitForHome } from '../drivers/learnerHarness.mjs';

const runs = Number(process.argv[2] ?? 7);
const common = fileURLToPath(new URL('../../../content/sample/common', import.meta.url));
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

/** `count` cards cycling through one sample card of each figure kind. */
async function cards(count) {
  const sample = JSON.parse(await readFile(path.join(common, 'meo.json'), 'utf8'));
  const oneOfEach = [...new Map(sample.map((card) => [card.figure.kind, card])).values()];
  return Array.from({ length: count }, (_, i) => ({
    ...oneOfEach[i % oneOfEach.length],
    id: i + 1,
    title: `Thẻ ${i + 1}`,
  }));
}

/** Milliseconds from the tap on "Mẹo học" until every card and figure is on screen. */
async function tipsAfterTap(page, count) {
  await page.evaluate(() =>
    addEventListener('pointerdown', () => (window.tappedAt = performance.now()), {
      capture: true,
      once: true,
    }),
  );
  await page.getByRole('button', { name: 'Mẹo học', exact: true }).click();
  const ready = await page.waitForFunction(
    (n) =>
      document.querySelectorAll('article').length === n &&
      document.querySelectorAll('article svg').length === n &&
      performance.now() - window.tappedAt,
    count,
    { polling: 'raf' },
  );
  const ms = await ready.jsonValue();
  await page.getByRole('button', { name: '← Quay lại' }).click();
  await waitForHome(page);
  return ms;
}

async function measure(count) {
  const packs = await samplePacksWith('common', { 'meo.json': JSON.stringify(await cards(count)) });
  try {
    const host = await startHost({ packsDir: packs.dir });
    try {
      const { page } = await host.openPage();
      await waitForHome(page);
      await tipsAfterTap(page, count); // warm-up
      const times = [];
      for (let i = 0; i < runs; i++) times.push(await tipsAfterTap(page, count));
      return median(times);
    } finally {
      await host.stop();
    }
  } finally {
    await packs.remove();
  }
}

const small = await measure(30);
const large = await measure(300);
const ratio = large / 300 / (small / 30);
console.log(`runs: ${runs} (median), tap on "Mẹo học" → every card and figure drawn`);
console.log(`  30 cards: ${small.toFixed(0)} ms (${(small / 30).toFixed(2)} ms a card)`);
console.log(`  300 cards: ${large.toFixed(0)} ms (${(large / 300).toFixed(2)} ms a card)`);
console.log(`cost per card, 300 against 30: ${ratio.toFixed(2)}x (goal: at most 1.5x)`);
