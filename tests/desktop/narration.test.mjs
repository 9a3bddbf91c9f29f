// A narration clip of real speech, made by generate_audio_asset and packed,
// plays in the real window (under Xvfb) through the page's narration to its
// end: WebKitGTK decodes it with GStreamer into a null audio sink, so no sound
// card is needed.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/narration.test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir } from '../e2e/drivers/host.mjs';
import { makeNarrationPacks, narrationScenario } from '../e2e/support/narrationClip.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-narration-'));
const packs = await makeNarrationPacks();
after(async () => {
  rmSync(work, { recursive: true, force: true });
  await packs.remove();
});

test('the settings speaker plays the packed clip to its end', async () => {
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(scenario, narrationScenario);
  const report = path.join(work, 'probe.json');
  const child = spawn(path.join(buildDir, 'quillamo'), [], {
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(work, 'data'),
      ZEB_PACKS_DIR: packs.packsDir,
      QUILLAMO_DESKTOP_PROBE: report,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
      // The null audio sink before any real one.
      GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX',
    },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  assert.equal(await new Promise((resolve) => child.on('exit', resolve)), 0);
  const { scenario: result } = JSON.parse(readFileSync(report, 'utf8'));
  assert.equal(result.ended, true, JSON.stringify(result));
  // GStreamer counts the duration as the decoder plays it: the speech received.
  assert.ok(Math.abs(result.duration - packs.samples / 24000) < 0.001, JSON.stringify(result));
});
