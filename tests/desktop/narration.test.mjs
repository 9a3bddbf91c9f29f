// A narration clip of real speech, made by generate_audio_asset and packed,
// plays in the real window (under Xvfb) through the page's narration to its
// end: WebKitGTK decodes it with GStreamer into a null audio sink, so no sound
// card is needed.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/narration.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { makeNarrationPacks, narrationScenario } from '../e2e/support/narrationClip.mjs';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-narration-'));
const packs = await makeNarrationPacks();
after(async () => {
  rmSync(work, { recursive: true, force: true });
  await packs.remove();
});

test('the settings speaker plays the packed clip to its end', async () => {
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, narrationScenario);
  const window = launchWindow(work, 'narration', {
    ZEB_PACKS_DIR: packs.packsDir,
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    // The null audio sink before any real one.
    GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX',
  });
  let result;
  try {
    result = (await window.report()).scenario;
    assert.equal(await window.exited, 0);
  } finally {
    await window.close();
  }
  assert.equal(result.ended, true, JSON.stringify(result));
  // GStreamer counts the duration as the decoder plays it: the speech received.
  assert.ok(Math.abs(result.duration - packs.samples / 24000) < 0.001, JSON.stringify(result));
});
