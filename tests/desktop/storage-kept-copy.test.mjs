// A progress record found cut keeps the copy taken before the cut, through
// the real window (under Xvfb): a child at 100 coins, the record cut at 40
// characters, five starts that day with "Đã hiểu" at the third. A copy in
// learner-backups still holds the 100 coins after all five, and the notice
// names that copy's folder and time.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/storage-kept-copy.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { foldLog, storeFile, untilReleased } from './storageHome.mjs';
import {
  learnerOf,
  progressState,
  PROFILE,
  PROGRESS_KEY,
  recordsIn,
  REGISTRY_KEY,
  storageWindows,
  timeAndDate,
} from './storageLearner.mjs';
import { seedLearner } from './window.mjs';

const UNREADABLE_LEAD =
  'Một phần dữ liệu đã lưu của ứng dụng không đọc được (có thể đã bị hỏng), nên những phần sau đã bắt đầu lại từ đầu:';
/** The closing paragraph naming the copy taken at `takenAtMs` in `folder`. */
const keptCopyText = (takenAtMs, folder) =>
  `Bản gốc vẫn được giữ lại trong dữ liệu của ứng dụng. Bản sao lưu tự động lúc ${timeAndDate(takenAtMs)}, từ trước khi dữ liệu bị hỏng, được giữ lại trong thư mục:\n${folder}\nNgười rành máy tính có thể thử lấy lại dữ liệu từ đó.`;

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-storage-kept-copy-'));
after(() => rmSync(top, { recursive: true, force: true }));

/** The coins of the progress record in the copy `file`; undefined when it cannot be read. */
function coinsIn(file) {
  try {
    return learnerOf({ [PROGRESS_KEY]: JSON.parse(recordsIn(file)[PROGRESS_KEY]) }).coins;
  } catch {
    return undefined;
  }
}

/** Writes the first `length` characters of the record `key` over it, the log folded first. */
function cutRecord(appData, key, length) {
  foldLog(appData);
  execFileSync('python3', [
    '-c',
    `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
text = db.execute('SELECT value FROM ItemTable WHERE key = ?', (sys.argv[2],)).fetchone()[0].decode('utf-16-le')
db.execute('UPDATE ItemTable SET value = ? WHERE key = ?', (text[:int(sys.argv[3])].encode('utf-16-le'), sys.argv[2]))
db.commit()`,
    storeFile(appData),
    key,
    String(length),
  ]);
}

test('a record cut at 40 characters: over five starts of the day the copy from before it stays, and the notice names it', async () => {
  const work = path.join(top, 'cut');
  mkdirSync(work);
  const appData = path.join(work, 'data', appIdentifier);
  const backups = path.join(appData, 'learner-backups');
  const windows = storageWindows(work, appData);
  await seedLearner(work, {
    [REGISTRY_KEY]: {
      profiles: [{ id: PROFILE, name: 'Bé Na', avatar: null, createdAt: '2026-01-01' }],
      activeProfileId: PROFILE,
    },
    [PROGRESS_KEY]: { state: progressState(100), version: 0 },
  });
  await untilReleased(appData);
  // A start on the sound record: its copy holds the 100 coins.
  await windows.run(windows.readBack());
  cutRecord(appData, PROGRESS_KEY, 40);

  const starts = [];
  for (let n = 1; n <= 5; n += 1) {
    const told = n <= 3;
    const scenario = windows.scenario(
      `start-${n}`,
      `await within(60000, () => document.querySelector('[data-lesson-id]'));
const status = await storageStatus();
const box = await within(${told ? 60000 : 0}, () => storageNotice());
const paragraphs = box && [...box.querySelectorAll('p')].map((p) => p.innerText.trim());
${n === 3 ? "if (box) { button('Đã hiểu').click(); await within(60000, () => !storageNotice()); }" : ''}
return JSON.stringify({ status, paragraphs });`,
    );
    starts.push((await windows.run(scenario)).scenario);
  }

  const kept = starts.at(-1).status.kept_copies;
  assert.equal(kept.length, 1, JSON.stringify(starts.map((s) => s.status)));
  assert.equal(kept[0].key, PROGRESS_KEY);
  assert.equal(kept[0].folder, backups);
  const holding = readdirSync(backups)
    .filter((name) => name.endsWith('.sqlite'))
    .filter((name) => coinsIn(path.join(backups, name)) === 100);
  assert.equal(holding.length, 1, readdirSync(backups).join(', '));

  const closing = keptCopyText(kept[0].taken_at_ms, backups);
  assert.deepEqual(
    starts.map((s) => s.paragraphs),
    [
      [UNREADABLE_LEAD, closing],
      [UNREADABLE_LEAD, closing],
      [UNREADABLE_LEAD, closing],
      null,
      null,
    ],
  );
});
