// The desktop's file dialogs take nothing of the gesture that opened them, in
// the real window with a window manager running (without one a GTK chooser
// never takes the keyboard) and GTK's double-click time at 400 ms, on a
// desktop whose recently used list holds 20 photos, where the picture
// chooser opens: two Returns on "🖼 Xem giấy khen" open no save dialog;
// Return held 1 s on "📥 Tải về" writes no file without a choice; a
// triple-click on "Đổi ảnh" sets no picture, the chooser staying open until
// Escape.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/dialog-gestures.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { curriculum } from '../e2e/drivers/learnerHarness.mjs';
import { solidPng } from '../e2e/support/pictures.mjs';
import { familyDesktop } from './doubleClickDesktop.mjs';
import { progressKeyOf, progressState, REGISTRY_KEY, scenarioNote } from './storageLearner.mjs';
import { setRecords } from './storageHome.mjs';
import { until, windowsOf, xdotool } from './window.mjs';

const runs = (program, ...args) => spawnSync(program, args).status === 0;
const missing = ['xdotool', 'openbox'].find((program) => !runs(program, '--version'));
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-dialog-gestures-'));
after(() => rmSync(work, { recursive: true, force: true }));

const CHILD = 'p-dialogs';
const appData = path.join(work, 'data', appIdentifier);
const avatarDir = path.join(appData, 'user-content', 'avatar');
const AVATAR = path.join(avatarDir, `${CHILD}.png`);
const SAVED_NAME = 'giay-khen-lop-1.png';
// The window's working folder, where a save dialog asked for no folder opens.
const cwd = path.join(work, 'cwd');

/** 20 small photos, the desktop's recently used files, as a family computer's list holds them. */
function recentPhotos() {
  const photos = path.join(work, 'photos');
  mkdirSync(photos, { recursive: true });
  // Used today: GTK leaves out what was last used more than 30 days ago.
  const stamp = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
  const bookmarks = Array.from({ length: 20 }, (_, i) => {
    const file = path.join(photos, `anh-${String(i + 1).padStart(2, '0')}.jpg`);
    execFileSync('convert', ['-size', '48x48', `xc:hsl(${i * 18},70%,50%)`, file]);
    return `<bookmark href="file://${file}" added="${stamp}" modified="${stamp}" visited="${stamp}">
<info><metadata owner="http://freedesktop.org"><mime:mime-type type="image/jpeg"/>
<bookmark:applications><bookmark:application name="viewer" exec="'viewer %u'" modified="${stamp}" count="1"/></bookmark:applications>
</metadata></info></bookmark>`;
  });
  writeFileSync(
    path.join(work, 'data', 'recently-used.xbel'),
    `<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
${bookmarks.join('\n')}
</xbel>`,
  );
}

/** A child with a picture of her own, grade 1 complete and its certificate seen. */
function childWithCertificate() {
  const windows = familyDesktop(work, 400, [{ id: CHILD, coins: 100 }]);
  mkdirSync(avatarDir, { recursive: true });
  solidPng(AVATAR, '#1f6fd0');
  const lessons = Object.fromEntries(
    curriculum['1']
      .flatMap((topic) => topic.lessons)
      .map((lesson) => [lesson.id, { completed: true, bestScore: 1, stars: 3 }]),
  );
  setRecords(appData, {
    [REGISTRY_KEY]: JSON.stringify({
      profiles: [
        {
          id: CHILD,
          name: 'Bé Na',
          avatar: `asset://localhost/${encodeURIComponent(AVATAR)}?v=1`,
          createdAt: '2026-01-01',
        },
      ],
      activeProfileId: CHILD,
    }),
    [progressKeyOf(CHILD)]: JSON.stringify({
      state: { ...progressState(100), lessons, certificateShownGrades: [1] },
      version: 0,
    }),
  });
  return windows;
}

/**
 * From home: the certificate offer focused ("offer"); once two Returns came
 * up, whether the certificate opened and its save began ("offered"); the save
 * button focused ("save"); once a save began and ended, "saved"; home again,
 * the parents' row of the child, "Đổi ảnh" at its centre ("picture").
 * Answers, once the window had the keyboard taken and given back, the
 * child's picture as the page holds it.
 */
const SCENARIO = `if (!(await toHome())) return 'no home';
let returnsUp = 0;
window.addEventListener('keyup', (event) => { if (event.key === 'Enter') returnsUp += 1; }, true);
const certificate = () => document.querySelector('[role=dialog][aria-label^="Chứng nhận"]');
const saveButton = () => button('📥 Tải về') ?? button('Đang lưu...');
[...document.querySelectorAll('nav button')].find((b) => b.textContent.endsWith('Thành tích')).click();
const offer = await within(60000, () => button('🖼 Xem giấy khen'));
if (!offer) return 'no certificate offer';
offer.focus();
note(JSON.stringify({ step: 'offer' }));
if (!(await within(60000, () => returnsUp >= 2))) return 'no two Returns';
note(JSON.stringify({ step: 'offered', opened: certificate() !== null, saving: saveButton()?.textContent !== '📥 Tải về' }));
if (!(await within(60000, () => saveButton().textContent === '📥 Tải về'))) return 'a save never ended';
saveButton().focus();
note(JSON.stringify({ step: 'save' }));
if (!(await within(60000, () => saveButton().textContent === 'Đang lưu...'))) return 'no save began';
if (!(await within(60000, () => saveButton().textContent === '📥 Tải về'))) return 'the save never ended';
note(JSON.stringify({ step: 'saved' }));
button('Đóng').click();
button('← Quay lại').click();
if (!(await within(60000, () => document.querySelector('[data-lesson-id]')))) return 'no way home';
const row = await parentsRowOf(${JSON.stringify(CHILD)});
if (!row) return 'no parents area';
const change = [...row.querySelectorAll('button')].find((b) => b.textContent === 'Đổi ảnh');
change.scrollIntoView({ block: 'center' });
const box = change.getBoundingClientRect();
let blurred = false;
window.addEventListener('blur', () => (blurred = true));
note(JSON.stringify({ step: 'picture', x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) }));
if (!(await within(60000, () => blurred))) return 'no chooser took the keyboard';
if (!(await within(60000, () => document.hasFocus()))) return 'the keyboard never came back';
// One call of the host's after the chooser's answer: an upload it started has been answered.
await post('learner_storage_status', {});
return JSON.stringify({ avatar: JSON.parse(localStorage.getItem(${JSON.stringify(REGISTRY_KEY)})).profiles[0].avatar });`;

/** The window's other visible window (its file dialog), or, once `gone()` holds, what it says. */
const dialogOr = (window, main, gone) =>
  until(() => windowsOf(window.pid).find((id) => id !== main) ?? gone(), 'a file dialog', {
    ms: 50,
  });

test(
  'the file dialogs take nothing of the gesture that opened them',
  { skip: missing && `${missing} is not installed` },
  async (t) => {
    // For this test only: the other window tests run with none.
    const openbox = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
    t.after(() => openbox.kill());
    // A window manager names the desktops once it runs.
    await until(() => runs('xdotool', 'get_desktop'), 'the window manager');
    const windows = childWithCertificate();
    recentPhotos();
    mkdirSync(cwd);
    process.chdir(cwd);
    const window = windows.launch(windows.scenario('dialog-gestures', SCENARIO));
    try {
      const main = await window.windowId();
      const step = (name) => scenarioNote(window, (n) => n.step === name, name);

      await step('offer');
      xdotool('windowfocus', '--sync', main);
      xdotool('key', '--delay', 500, 'Return', 'Return');
      const offered = await step('offered');
      assert.deepEqual(
        { opened: offered.opened, saving: offered.saving, dialogs: windowsOf(window.pid).length },
        { opened: true, saving: false, dialogs: 1 },
      );

      await step('save');
      xdotool('keydown', 'Return');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      // A dialog up while the key is down takes its repeats.
      const upWhileHeld = windowsOf(window.pid).length > 1;
      xdotool('keyup', 'Return');
      const written = () => readdirSync(cwd).includes(SAVED_NAME) && 'written';
      const saveDialog = await dialogOr(window, main, written);
      assert.notEqual(saveDialog, 'written', 'Return held wrote the certificate without a choice');
      xdotool('windowfocus', '--sync', saveDialog);
      xdotool('key', 'Escape');
      await step('saved');
      assert.deepEqual(
        { upWhileHeld, written: readdirSync(cwd) },
        { upWhileHeld: false, written: [] },
      );

      const picture = await step('picture');
      xdotool('mousemove', '--window', main, picture.x, picture.y);
      // At a child's pace, each click within GTK's double-click time: a
      // chooser opened at the first would stand under the later ones.
      xdotool('click', '--repeat', 3, '--delay', 300, 1);
      const changed = () => !existsSync(AVATAR) && 'changed';
      const chooser = await dialogOr(window, main, changed);
      assert.notEqual(chooser, 'changed', 'the triple-click set a picture nobody chose');
      xdotool('windowfocus', '--sync', chooser);
      xdotool('key', 'Escape');
      assert.deepEqual((await window.report()).scenario, {
        avatar: `asset://localhost/${encodeURIComponent(AVATAR)}?v=1`,
      });
      assert.deepEqual(readdirSync(avatarDir), [`${CHILD}.png`]);
    } finally {
      await window.close();
    }
  },
);
