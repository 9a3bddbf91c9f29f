// The sample lessons of shapes and texts, number lines and diagrams, measures
// and time, lengths, angles, lines, solids and charts, each played from the
// lesson map: every item answered wrong first and then right, except the last test item,
// answered right at once; then the stars and the score. A screenshot of each
// drawing the item types tell apart lands in BUILD_DIR/lesson-screens/, and no
// item screen shows or holds NaN.
import assert from 'node:assert/strict';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { buildDir } from '../drivers/host.mjs';
import { describeLessonsFromMap, undrawable } from '../drivers/lessonsFromMap.mjs';
import { iconCount, variantOf } from '../drivers/lessonWalkMeasures.mjs';

const LESSONS = [
  '2.1',
  '2.2',
  '2.3',
  'g2-1.6',
  'g2-1.2',
  'g2-1.3',
  'g2-1.4',
  'g2-1.5',
  'g2-2.2',
  'g3-1.3',
  'g5-1.7',
  'g5-1.8',
];
const screensDir = path.join(buildDir, 'lesson-screens');

/** Everything wrong first but the last test item, answered right at once. */
function allButTheLastTestItem(lesson) {
  const testStep = lesson.cac_buoc.findIndex((s) => s.loai === 'kiem_tra');
  const lastTest = lesson.cac_buoc[testStep].items.length - 1;
  return ({ stepIndex, itemIndex }) => !(stepIndex === testStep && itemIndex === lastTest);
}

// One screenshot per drawing, whichever tab meets it first.
const shot = new Set();

describeLessonsFromMap('the shape, measurement, geometry and chart lessons', LESSONS, {
  async prepare() {
    await rm(screensDir, { recursive: true, force: true });
    await mkdir(screensDir, { recursive: true });
  },
  wrongFirst: allButTheLastTestItem,
  /** Waits for the item's pictures, checks it for NaN and keeps one screenshot per drawing. */
  async onItem(page, { item }) {
    const icons = iconCount(item);
    if (icons > 0)
      await page
        .locator('section [data-testid^="svg-icon-"]')
        .nth(icons - 1)
        .waitFor();
    await page.waitForFunction(() =>
      [...document.querySelectorAll('main img')].every(
        (img) => img.complete && img.naturalWidth > 0,
      ),
    );
    assert.deepEqual(await undrawable(page), [], `${item.type}: ${item.audio}`);
    const variant = variantOf(item);
    if (shot.has(variant)) return;
    shot.add(variant);
    await page.screenshot({ path: path.join(screensDir, `${variant}.png`), fullPage: true });
  },
});
