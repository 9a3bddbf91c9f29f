// The sample lessons of written calculations, money, fraction, decimal,
// equation and ratio items, each played from the lesson map: the first item
// of every type answered wrong and then right, the rest right, then the stars and the score.
// A screenshot of every such item screen lands in BUILD_DIR/lesson-items/,
// and no item screen shows or holds NaN.
import assert from 'node:assert/strict';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { buildDir } from '../drivers/host.mjs';
import { describeLessonsFromMap, undrawable } from '../drivers/lessonsFromMap.mjs';
import { screensOf } from '../drivers/lessonWalk.mjs';

const LESSONS = [
  'g3-1.2',
  'g3-1.4',
  'g4-1.4',
  'g4-1.2',
  'g4-1.3',
  'g4-1.5',
  'g4-1.6',
  'g5-1.3',
  'g5-1.4',
  'g5-1.5',
  'g5-1.6',
];
const shots = path.join(buildDir, 'lesson-items');

/** The first item of each type in the lesson gets a wrong answer first. */
function firstOfEachType(lesson) {
  const seen = new Set();
  const chosen = new Set();
  for (const screen of screensOf(lesson)) {
    if (screen.kind !== 'item' || seen.has(screen.item.type)) continue;
    seen.add(screen.item.type);
    chosen.add(`${screen.stepIndex}-${screen.itemIndex}`);
  }
  return ({ stepIndex, itemIndex }) => chosen.has(`${stepIndex}-${itemIndex}`);
}

describeLessonsFromMap(
  'the calculation, money, fraction, decimal, equation and ratio lessons',
  LESSONS,
  {
    async prepare() {
      await rm(shots, { recursive: true, force: true });
      await mkdir(shots, { recursive: true });
    },
    wrongFirst: firstOfEachType,
    async onItem(page, { stepIndex, itemIndex, item }, lessonId) {
      const name = `${lessonId}-${stepIndex}-${itemIndex}-${item.type}.png`;
      await page.screenshot({ path: path.join(shots, name), fullPage: true });
      assert.deepEqual(await undrawable(page), [], name);
    },
  },
);
