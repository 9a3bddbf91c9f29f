// Nothing below the data home is followed through a link, and a reading
// command of quillamo-invoke changes nothing in it. Each folder the start-up
// sweep visits is a link to a folder elsewhere holding files named like our
// temporary files: a `--serve` start, a reading command and a window start
// leave every one of them there, and the asset host refuses the pictures the
// avatar link leads to. While the window runs, each reading command leaves
// the data home as it was; the window's start keeps a notice file that is no
// notice aside. One data home serves the file, in order.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/data-home-links.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier, buildDir, rawRequest, startHost } from '../e2e/drivers/host.mjs';
import { snapshot, untilStored } from './storageHome.mjs';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-links-'));
after(() => rmSync(work, { recursive: true, force: true }));
const dataHome = path.join(work, 'data');
const appData = path.join(dataHome, appIdentifier);
const studio = path.join(work, 'studio', 'app');
const elsewhere = path.join(work, 'elsewhere');

// The folders the sweep visits below the data home, each a link out of it.
const swept = [
  'learner-backups',
  'user-content/avatar',
  'logs',
  'content_packs',
  'webview/data/localstorage',
];
const outsideOf = (folder) => path.join(elsewhere, folder.replaceAll('/', '-'));
// Someone else's files that look like what a killed write of ours leaves.
const theirs = swept.map((folder) =>
  path.join(outsideOf(folder), `.${path.basename(folder)}.quillamo-tmp-Ab12Cd`),
);
const picture = path.join(outsideOf('user-content/avatar'), 'p1.png');
for (const folder of swept) {
  mkdirSync(outsideOf(folder), { recursive: true });
  mkdirSync(path.dirname(path.join(appData, folder)), { recursive: true });
  symlinkSync(outsideOf(folder), path.join(appData, folder));
}
mkdirSync(studio, { recursive: true });
const placeTheirs = () => {
  for (const file of [...theirs, picture]) writeFileSync(file, 'not ours');
};
placeTheirs();

/** The files elsewhere that `stage` removed, each put back for the next stage. */
function lostIn(stage) {
  const lost = [...theirs, picture].filter((file) => !existsSync(file));
  console.log(`${stage}: ${lost.length} of ${theirs.length + 1} files elsewhere lost`);
  placeTheirs();
  return lost;
}

/** Runs the headless runner's `name` with `args` on the data home; answers its exit code. */
function invoke(name, args = {}) {
  const run = spawnSync(path.join(buildDir, 'quillamo-invoke'), [name, JSON.stringify(args)], {
    env: {
      ...process.env,
      XDG_DATA_HOME: dataHome,
      QUILLAMO_APP_DIR: studio,
      QUILLAMO_TEST_SEAMS: '1',
      QUILLAMO_R2_LOOPBACK_PORT: '9', // the object store's stand-in, here nobody
    },
    encoding: 'utf8',
  });
  return run.status;
}

/** The asset host's token: the page's meta tag, through the cookie its first request sets. */
async function assetToken(host) {
  const first = await rawRequest(host.port, {
    host: 'app.localhost',
    path: `/?token=${host.token}`,
  });
  const cookie = first.headers['set-cookie'][0].split(';')[0];
  const page = await rawRequest(host.port, { host: 'app.localhost', headers: { Cookie: cookie } });
  return /<meta name="quillamo-asset-token" content="([0-9a-f]+)"/.exec(page.text)[1];
}

test('a --serve start and a reading command follow no link; the linked avatar folder is refused', async () => {
  const host = await startHost({ work, packsDir: null });
  try {
    // The sweep runs before the host listens.
    assert.deepEqual(lostIn('--serve start'), []);
    const token = await assetToken(host);
    for (const named of [path.join(appData, 'user-content/avatar/p1.png'), picture]) {
      const answer = await rawRequest(host.port, {
        host: 'asset.localhost',
        path: `/${token}/${encodeURIComponent(named)}`,
      });
      assert.equal(answer.status, 403, named);
    }
  } finally {
    await host.stop();
  }
  assert.equal(invoke('get_model_stats'), 0);
  assert.deepEqual(lostIn('a reading command'), []);
});

// Arguments that let each command do its reading without reaching the network.
const readingCommands = {
  get_model_stats: {},
  cached_packs_status: {},
  check_asset: { lessonId: 'bai-1', stepIndex: 0, itemIndex: 0 },
  check_money_image: { denomination: 1000 },
  content_asset_exists: { logicalPath: 'lessons/bai-1.json' },
  fetch_pack_catalog: { baseUrl: 'http://127.0.0.1:9' },
  learner_storage_record_copies: { keys: ['quillamo-profiles-raw'] },
  learner_storage_status: {},
  list_release_history: {},
  load_backend_config: {},
  load_downloaded_pack: { grade: 'g1' },
  open_release_folder: { version: '0.1.0' },
  test_r2_connection: { accountId: 'a', accessKeyId: 'k', secretAccessKey: 's', bucket: 'b' },
  test_supabase_connection: { url: 'http://127.0.0.1:9', serviceKey: 'k' },
};

const noticeFile = path.join(appData, 'learner-storage-notice.json');
const noticesAside = () =>
  readdirSync(appData).filter((name) => name.startsWith('learner-storage-notice.json.damaged-'));

test('a window start follows no link, and beside the window no reading command changes anything', async () => {
  const mark = 'data-home-links';
  writeFileSync(noticeFile, '[]');
  const window = launchWindow(work, 'links', {
    QUILLAMO_APP_DIR: studio,
    QUILLAMO_DESKTOP_PROBE_MARK: mark,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
  });
  let code;
  try {
    assert.equal((await window.report()).page.mounted, true);
    // The page has stored what the probe gave it: the web view is done writing.
    await untilStored(appData, mark);
    // Its start found no store to copy: it takes the copy it owes at the
    // page's next status check, shortly after the page stores, while the
    // commands below would run.
    const copies = path.join(appData, 'learner-backups');
    await window.waitFor(
      () => existsSync(copies) && readdirSync(copies).some((name) => name.endsWith('.sqlite')),
      'the copy the window owes',
    );
    assert.deepEqual(lostIn('window start'), []);
    // Kept aside before the notice of the store link kept aside is written.
    const [aside, ...more] = noticesAside();
    assert.deepEqual(more, []);
    assert.equal(readFileSync(path.join(appData, aside), 'utf8'), '[]');
    assert.equal(JSON.parse(readFileSync(noticeFile, 'utf8')).cause, 'damaged');

    // What a start that writes would change: a data home others may enter,
    // and a temporary file a killed write of ours left.
    chmodSync(appData, 0o755);
    writeFileSync(path.join(appData, '.model_stats.json.quillamo-tmp-Zz98Yy'), '');
    // The window's web view writes its storage files whenever its page
    // stores something; they are its own, not a command's.
    const notTheWebViews = () =>
      Object.fromEntries(
        Object.entries(snapshot(dataHome, { modes: true })).filter(
          ([name]) => !/\/webview\/data\/localstorage\/[^/]*\.localstorage(-wal|-shm)?$/.test(name),
        ),
      );
    for (const [name, args] of Object.entries(readingCommands)) {
      const before = notTheWebViews();
      assert.notEqual(invoke(name, args), 75, `${name} runs beside the window`);
      assert.deepEqual(notTheWebViews(), before, name);
    }
    assert.deepEqual(lostIn('14 reading commands beside the window'), []);
  } finally {
    code = await window.close();
  }
  assert.equal(code, 0);
});
