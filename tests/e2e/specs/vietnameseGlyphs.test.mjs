// Every letter of the families' Vietnamese files, drawn in each of the page's
// font stacks and weights, matches the same letter drawn from the family's
// Vietnamese file alone (Chromium; the desktop test runs the same check).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { compareVietnameseGlyphs, glyphCheckOptions } from '../support/vietnameseGlyphs.mjs';

let host;
before(async () => (host = await startHost()));
after(() => host?.stop());

test('the page draws each Vietnamese letter from the Vietnamese file', async () => {
  const { page } = await host.openPage();
  const result = await page.evaluate(compareVietnameseGlyphs, glyphCheckOptions());
  assert.deepEqual(result.problems, []);
  assert.deepEqual(result.families.sort(), ['Baloo 2', 'Be Vietnam Pro']);
  // Three stacks, four weights, 102 letters.
  assert.equal(result.compared, 3 * 4 * 102);
});
