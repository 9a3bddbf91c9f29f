// A narration clip of real speech, made by generate_audio_asset and packed,
// plays in Chromium through the page's narration to its end.
//
//   node --test tests/e2e/narration.test.mjs
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { startHost } from './host.mjs';
import { waitForHome } from './learnerHarness.mjs';
import { makeNarrationPacks, narrationScenario } from './narrationClip.mjs';

const packs = await makeNarrationPacks();
after(() => packs.remove());

test('the settings speaker plays the packed clip to its end', async () => {
  const host = await startHost({ packsDir: packs.packsDir });
  try {
    const { page } = await host.openPage();
    await waitForHome(page);
    const result = JSON.parse(await page.evaluate(`(async () => {${narrationScenario}})()`));
    assert.equal(result.ended, true, JSON.stringify(result));
    // The clip ends with the speech received. Chromium counts the duration to
    // the last granule, the pre-skip of 312 included, as it does for any Ogg Opus file.
    const lastGranule = 312 + packs.samples * 2;
    assert.ok(Math.abs(result.duration - lastGranule / 48000) < 0.001, JSON.stringify(result));
  } finally {
    await host.stop();
  }
});
