// The desktop shell's file dialogs grant the page its file paths: a scenario
// run in the real window (under Xvfb) asks for a picture and a place to save,
// xdotool types the paths into the GTK file dialogs, and only those paths
// reach the file commands.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/dialogs.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { typeIntoDialog } from './certificateWindow.mjs';
import { launchWindow, xdotool } from './window.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-dialogs-'));
after(() => rmSync(work, { recursive: true, force: true }));

// A chosen profile picture must start as a picture does.
const pictureBytes = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  Buffer.from('picture bytes'),
]);

/** Waits for the dialog titled `title` of `window`, then types `file` into it and accepts. */
async function answerDialog(window, title, file) {
  const dialog = await window.waitFor(
    () =>
      spawnSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`])
        .stdout.toString()
        .split('\n')[0],
    `the dialog "${title}"`,
  );
  // The location field of an open dialog; a save dialog's name field stays.
  xdotool('windowfocus', '--sync', dialog);
  xdotool('key', '--clearmodifiers', 'ctrl+l');
  typeIntoDialog(dialog, file);
  xdotool('key', 'Return');
}

test(
  'only the paths the GTK dialogs answered reach the file commands',
  { skip: !hasXdotool },
  async () => {
    const picture = path.join(work, 'chosen', 'me.png');
    const elsewhere = path.join(work, 'chosen', 'other.png');
    const certificate = path.join(work, 'chosen', 'giay-khen.png');
    execFileSync('mkdir', ['-p', path.dirname(picture)]);
    writeFileSync(picture, pictureBytes);
    writeFileSync(elsewhere, 'not chosen');
    const scenario = path.join(work, 'scenario.js');
    writeFileSync(
      scenario,
      `
const outcome = (promise) => promise.then((text) => JSON.parse(text), (e) => ({ refused: String(e?.message ?? e) }));
const before = await outcome(post('upload_avatar', { profileId: 'p1', srcPath: ${JSON.stringify(picture)} }));
const opened = await outcome(post('plugin:dialog|open', { options: { title: 'Chọn ảnh đại diện' } }));
const saved = await outcome(post('upload_avatar', { profileId: 'p1', srcPath: opened }));
const other = await outcome(post('upload_avatar', { profileId: 'p1', srcPath: ${JSON.stringify(elsewhere)} }));
const target = await outcome(post('plugin:dialog|save', { options: { title: 'Lưu giấy khen', defaultPath: 'giay-khen.png' } }));
const written = await outcome(post('write_binary_file', { path: target, base64Data: 'Zm9v' }));
return JSON.stringify({ before, opened, saved, other, target, written });
`,
    );
    // The open dialog starts on a folder listing (not the recent files), where
    // Ctrl+L opens the location field at once and the Open button is live.
    const config = path.join(work, 'config');
    execFileSync('mkdir', ['-p', path.join(config, 'glib-2.0/settings')]);
    writeFileSync(
      path.join(config, 'glib-2.0/settings/keyfile'),
      "[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n",
    );
    const window = launchWindow(work, 'dialogs', {
      ZEB_PACKS_DIR: null,
      GSETTINGS_BACKEND: 'keyfile',
      XDG_CONFIG_HOME: config,
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    });
    let seen;
    try {
      await answerDialog(window, 'Chọn ảnh đại diện', picture);
      await answerDialog(window, 'Lưu giấy khen', certificate);
      seen = (await window.report()).scenario;
      assert.equal(await window.exited, 0);
    } finally {
      await window.close();
    }

    const avatar = path.join(work, 'data', 'com.merrowlane.app.release', 'user-content', 'avatar');
    const refusal = (p) => ({ refused: `Đường dẫn chưa được chọn qua hộp thoại: ${p}` });
    assert.deepEqual(seen, {
      before: refusal(picture),
      opened: picture,
      saved: { path: path.join(avatar, 'p1.png') },
      other: refusal(elsewhere),
      target: certificate,
      written: null,
    });
    assert.deepEqual(readFileSync(path.join(avatar, 'p1.png')), pictureBytes);
    assert.equal(readFileSync(certificate, 'utf8'), 'foo');
    assert.equal(existsSync(path.join(avatar, 'p1.jpg')), false);
  },
);
