// The real window (under Xvfb) saves a grade's certificate, with the profile
// picture read through the asset scheme, through the GTK save dialog; the
// saved PNG is checked pixel by pixel.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/certificate.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { certificateSpots, near, pictureSize, pixel } from '../e2e/support/pictures.mjs';
import {
  answerSaveDialog,
  AVATAR_COLOUR,
  openCertificateWindow,
  pressSave,
  waitForDialog,
} from './certificateWindow.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-certificate-'));
after(() => rmSync(work, { recursive: true, force: true }));

test(
  'the window saves the certificate with the profile picture through the GTK dialog',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    const window = await openCertificateWindow(work);
    try {
      pressSave(window);
      const saved = path.join(work, 'saved', 'giay-khen.png');
      spawnSync('mkdir', ['-p', path.dirname(saved)]);
      await answerSaveDialog(await waitForDialog(window), saved);
      assert.deepEqual(pictureSize(saved), [1200, 920]);
      for (const [spot, [x, y], colour] of certificateSpots(AVATAR_COLOUR)) {
        const rgb = pixel(saved, x, y);
        assert.ok(near(rgb, colour), `${spot}: ${rgb} is not ${colour}`);
      }
    } finally {
      await window.close();
    }
  },
);
