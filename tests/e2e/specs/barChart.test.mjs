// A bar chart drawn by Chromium: counts 5, 3 and 8 give bars of 100, 60 and
// 160 px, and the count above the tallest bar stays inside the chart's box.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { samplePacksWith, seedProgress, waitForHome } from '../drivers/learnerHarness.mjs';

const category = (label, count, image_hint) => ({
  label,
  count,
  icon_count: count,
  image_hint,
});

const lesson = {
  lesson_id: '1.1',
  chu_de: 1,
  ten_bai: 'Biểu đồ cột',
  cac_buoc: [
    {
      loai: 'luyen_tap',
      items: [
        {
          type: 'bieu_do_tranh',
          audio: 'Có tất cả bao nhiêu quả?',
          display: 'bar_chart',
          question_type: 'total',
          categories: [
            category('Táo', 5, 'quả táo'),
            category('Cam', 3, 'quả cam'),
            category('Lê', 8, 'quả lê'),
          ],
          options: [16, 15],
          answer: 16,
        },
      ],
    },
  ],
};

let packs;
let host;
before(async () => {
  packs = await samplePacksWith('g1', { 'lessons/1.1.json': JSON.stringify(lesson) });
  host = await startHost({ packsDir: packs.dir });
});
after(async () => {
  await host?.stop();
  await packs?.remove();
});

test('bars of 100, 60 and 160 px, the tallest count inside the chart', async () => {
  const { page } = await host.openPage();
  await waitForHome(page);
  await seedProgress(page, { tutorialShown: true });
  await page.locator('[data-lesson-id="1.1"]').click();
  await page.getByTestId('bar-chart').waitFor();
  const drawn = await page.evaluate(() => {
    const chart = document.querySelector('[data-testid="bar-chart"]');
    const box = chart.getBoundingClientRect();
    const bars = [...chart.querySelectorAll('[data-testid="chart-bar"]')];
    const tallest = bars[2].previousElementSibling.getBoundingClientRect();
    return {
      heights: bars.map((bar) => bar.getBoundingClientRect().height),
      countTop: tallest.top,
      contentTop: box.top + parseFloat(getComputedStyle(chart).paddingTop),
    };
  });
  assert.deepEqual(drawn.heights, [100, 60, 160]);
  assert.ok(drawn.countTop >= drawn.contentTop, JSON.stringify(drawn));
});
