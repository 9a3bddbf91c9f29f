// The real window (under Xvfb) draws an emoji of the page's text in colour:
// the page's font stacks reach the colour emoji face before any face that
// would draw a black glyph. The probe's page script covers the page with a
// white sheet holding "⚡" in the body's font; a screenshot of the window must
// hold a pixel that is neither black, white nor grey.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { buildDir } from '../e2e/drivers/host.mjs';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-emoji-'));
after(() => rmSync(work, { recursive: true, force: true }));

const SHEET = `
  const sheet = document.createElement('div');
  sheet.textContent = '⚡';
  sheet.style.cssText =
    'position:fixed;inset:0;z-index:2147483647;background:#fff;display:flex;' +
    'align-items:center;justify-content:center;font-size:160px;line-height:1';
  document.body.append(sheet);
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  return getComputedStyle(sheet).fontFamily;`;

/** The pixels of a picture as [r, g, b] triples. */
function pixelsOf(file) {
  const raw = execFileSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 27 });
  const pixels = [];
  for (let i = 0; i + 2 < raw.length; i += 3) pixels.push([raw[i], raw[i + 1], raw[i + 2]]);
  return pixels;
}

const coloured = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) > 80;

test('an emoji of the page is drawn in colour', async () => {
  const script = path.join(work, 'sheet.js');
  writeFileSync(script, SHEET);
  const window = launchWindow(work, 'emoji', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  const shot = path.join(buildDir, 'screenshots', 'desktop-emoji.png');
  try {
    const report = await window.report();
    assert.match(report.scenario, /Noto Color Emoji/);
    execFileSync('mkdir', ['-p', path.dirname(shot)]);
    execFileSync('import', ['-window', await window.windowId(), shot]);
    assert.equal(await window.close(), 0);
  } finally {
    await window.close();
  }
  assert.ok(pixelsOf(shot).some(coloured), 'a pixel of the emoji neither black nor grey');
});
