// The common sample pack holds what the tips, stories and mini-games screens
// show: a picture for every page of every story, the narration of one whole
// story, and tips cards of every figure kind with two topics in one grade. The
// grades' sample lessons between them test every item type of the lesson
// schema: each type stands in a test step, whose items are scored.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { buildDir } from '../drivers/host.mjs';
import { ITEM_TYPES } from '../support/itemTypes.mjs';
import { samplePacks } from '../drivers/learnerHarness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const source = (name) =>
  JSON.parse(readFileSync(path.join(root, 'content/sample/common', name), 'utf8'));

/** Every entry name of the built common pack. */
const entries = new Set(
  execFileSync(
    path.join(buildDir, 'quillamo-pack'),
    ['list', path.join(samplePacks, 'common.pack')],
    {
      encoding: 'utf8',
    },
  )
    .split('\n')
    .slice(1)
    .filter(Boolean)
    .map((line) => line.split('\t')[0]),
);

const FIGURE_KINDS = [
  'rect_perimeter',
  'rect_area',
  'grid_rows',
  'number_line',
  'step_chain',
  'rule_table',
  'number_pairs',
  'polygon_area',
  'grid_squares',
  'average_bars',
];

test('every page of every sample story has its picture in the common pack', () => {
  const stories = source('stories.json');
  assert.ok(stories.length > 0);
  const missing = stories.flatMap((story) =>
    story.pages
      .map((_, k) => `assets/images/story-${story.id}/${k}-0.jpg`)
      .filter((name) => !entries.has(name)),
  );
  assert.deepEqual(missing, []);
});

test('one sample story is narrated page by page in the common pack', () => {
  const narrated = source('stories.json').filter((story) =>
    story.pages.every((_, k) => entries.has(`assets/audio/story-${story.id}/${k}-0.opus`)),
  );
  assert.ok(narrated.length >= 1);
});

test('the tips cards draw every figure kind, and one grade has two topics', () => {
  assert.ok(entries.has('meo.json'));
  const cards = source('meo.json');
  assert.deepEqual(
    [...new Set(cards.map((card) => card.figure.kind))].sort(),
    [...FIGURE_KINDS].sort(),
  );
  const topics = (grade) => new Set(cards.filter((c) => c.grade === grade).map((c) => c.chu_de));
  assert.ok([1, 2, 3, 4, 5].some((grade) => topics(grade).size >= 2));
});

test('every item type stands in a test step of the sample lessons', () => {
  const tested = new Set();
  for (const grade of ['g1', 'g2', 'g3', 'g4', 'g5']) {
    const folder = path.join(root, 'content/sample', grade, 'lessons');
    for (const name of readdirSync(folder)) {
      const lesson = JSON.parse(readFileSync(path.join(folder, name), 'utf8'));
      for (const step of lesson.cac_buoc.filter((s) => s.loai === 'kiem_tra')) {
        for (const item of step.items) tested.add(item.type);
      }
    }
  }
  assert.ok(ITEM_TYPES.includes('tap_count') && ITEM_TYPES.includes('tap_smaller'));
  assert.deepEqual(
    ITEM_TYPES.filter((type) => !tested.has(type)),
    [],
  );
});
