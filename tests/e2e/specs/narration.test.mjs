// A narration clip of real speech, made by generate_audio_asset and packed,
// plays in Chromium through the page's narration to its end.
//
//   node --test tests/e2e/specs/narration.test.mjs
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen, until } from '../drivers/sampleHome.mjs';
import { makeNarrationPacks, narrationScenario } from '../support/narrationClip.mjs';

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

test("a story's first narration plays and the page's content policy refuses nothing", async () => {
  const { host, page } = await openSampleHome();
  try {
    await page.addInitScript(() => {
      window.played = [];
      window.refused = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.refused.push(`${event.violatedDirective} ${event.blockedURI}`),
      );
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
        const started = play.call(this);
        started.then(() => window.played.push(this.src)).catch(() => undefined);
        return started;
      };
    });
    await page.reload();
    await waitForHome(page);
    await openScreen(page, 'Câu chuyện', '📚 Câu chuyện toán học');
    await page.getByRole('button', { name: /Vườn cam của bà/ }).click();
    await until(() => page.evaluate(() => window.played.length > 0));
    // Leaving unloads the clip: the audio library empties its media element.
    await page.getByRole('button', { name: '← Quay lại' }).click();
    await page.getByRole('heading', { name: '📚 Câu chuyện toán học' }).waitFor();
    assert.deepEqual(await page.evaluate(() => window.refused), []);
  } finally {
    await host.stop();
  }
});
