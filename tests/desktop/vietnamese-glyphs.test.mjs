// The real window (under Xvfb) draws each letter of the families' Vietnamese
// files, in every font stack and weight of the page, as the Vietnamese file
// alone draws it: the check of the Chromium spec, run by the probe's scenario hook.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { glyphCheckOptions, vietnameseGlyphsScenario } from '../e2e/support/vietnameseGlyphs.mjs';
import { launchWindow } from './certificateWindow.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-glyphs-'));
after(() => rmSync(work, { recursive: true, force: true }));

test('the window draws each Vietnamese letter from the Vietnamese file', async () => {
  const script = path.join(work, 'glyphs.js');
  writeFileSync(script, vietnameseGlyphsScenario(glyphCheckOptions()));
  const window = launchWindow(work, 'glyphs', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const { scenario } = await window.report();
  assert.equal(await window.exited, 0);
  assert.deepEqual(scenario.problems, [], JSON.stringify(scenario));
  assert.deepEqual(scenario.families.sort(), ['Baloo 2', 'Be Vietnam Pro']);
  assert.equal(scenario.compared, 3 * 4 * 102);
});
