// The real window (under Xvfb) with the sample packs opens the stories and
// shows the first story's cover, its first page's picture: the page's HEAD
// probe through the content scheme reads an image Content-Type, and the
// window's pixels over the cover are the picture's own.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/story.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { near, pixel } from '../e2e/support/pictures.mjs';
import { launchWindow, until } from './window.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const STORY = 'vuon-cam-cua-ba';
const PICTURE = `assets/images/story-${STORY}/0-0.jpg`;
const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-story-'));
// WebKit's helper processes may still be writing their data folder as they end.
after(() => rmSync(work, { recursive: true, force: true, maxRetries: 5 }));

// Run in the page once it has loaded: open the stories from home, probe the
// picture as the cover does, and wait for the cover to be drawn.
const SCENARIO = `
const until = async (test) => {
  for (const deadline = Date.now() + 20000; Date.now() < deadline; ) {
    const value = test();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return null;
};
const nav = await until(() =>
  [...document.querySelectorAll('aside nav button')].find((b) => b.textContent.includes('Câu chuyện')));
nav.click();
const head = await fetch('zeb://localhost/${PICTURE}', { method: 'HEAD' });
const cover = await until(() =>
  [...document.images].find((i) => i.src.endsWith('${PICTURE}') && i.complete && i.naturalWidth > 0));
const box = cover?.getBoundingClientRect();
return JSON.stringify({
  status: head.status,
  contentType: head.headers.get('content-type'),
  contentLength: head.headers.get('content-length'),
  cover: box ? [box.left, box.top, box.width, box.height] : null,
});`;

/** The picture's pixel under a point of the cover, which fills its box by cropping. */
function pictureSpot([left, top, width, height], [x, y]) {
  const [pw, ph] = [480, 336];
  const scale = Math.max(width / pw, height / ph);
  return [
    Math.round((x - left - (width - pw * scale) / 2) / scale),
    Math.round((y - top - (height - ph * scale) / 2) / scale),
  ];
}

test(
  "the window shows the first story's picture, probed through the content scheme",
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    const script = path.join(work, 'scenario.js');
    writeFileSync(script, SCENARIO);
    const window = launchWindow(work, 'story', {
      QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    });
    try {
      const { scenario, window: size } = await window.report();
      assert.equal(scenario.status, 200);
      assert.equal(scenario.contentType, 'image/jpeg');
      const picture = path.join(root, 'content/sample/common', PICTURE);
      assert.equal(scenario.contentLength, String(statSync(picture).size));
      assert.ok(scenario.cover, 'the cover was drawn');

      // Spots on the left tree's crown and on the sky, in window coordinates.
      const [left, top, width, height] = scenario.cover;
      const spots = [
        [left + width * 0.25, top + height * 0.4],
        [left + width * 0.5, top + height * 0.3],
      ].map(([x, y]) => [Math.round(x), Math.round(y)]);
      const source = path.join(root, 'content/sample/common', PICTURE);
      const id = await window.windowId();
      // The probe shrank the window after the scenario; back to the size it measured at.
      xdotool('windowsize', '--sync', id, ...size);
      const shot = path.join(work, 'window.png');
      await until(() => {
        execFileSync('import', ['-window', id, shot]);
        return spots.every((spot) => {
          const expected = pixel(source, ...pictureSpot(scenario.cover, spot));
          const hex = `#${expected.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
          return near(pixel(shot, ...spot), hex);
        });
      }, "the cover's pixels");
    } finally {
      await window.close();
    }
  },
);
