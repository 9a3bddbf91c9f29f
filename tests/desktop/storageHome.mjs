// A data home whose disk can fill up or turn read-only under the real window.
// Run as root, it is a small tmpfs: filled with a filler file, remounted
// read-only. Otherwise (or with QUILLAMO_DESKTOP_INJECTED_FAULTS=1) it is a
// plain folder and the faults are injected into the program's checks through
// the development build's QUILLAMO_STORAGE_FAULT file.
import { execFileSync, spawnSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
  statfsSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import path from 'node:path';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { until } from './certificateWindow.mjs';

const MiB = 1024 * 1024;

/**
 * Mounts a tmpfs of `sizeMiB` at `folder` when running as root; answers
 * whether it did. Under CI as root a tmpfs that cannot be mounted fails the
 * test: the injected faults would stand in for the real ones unnoticed.
 */
function mountTmpfs(folder, sizeMiB) {
  if (process.getuid?.() !== 0 || process.env.QUILLAMO_DESKTOP_INJECTED_FAULTS === '1') {
    return false;
  }
  const options = `size=${sizeMiB}m,mode=0700`;
  const mount = spawnSync('mount', ['-t', 'tmpfs', '-o', options, 'tmpfs', folder]);
  if (mount.status === 0) return true;
  if (process.env.CI) {
    throw new Error(`no tmpfs at ${folder} as root under CI: ${mount.stderr.toString().trim()}`);
  }
  return false;
}

/**
 * The data home `<work>/data` (the folder launchWindow gives the program), as
 * root a tmpfs of `sizeMiB`. `env` goes to every launch; `fill(leftMiB)`
 * leaves that much free (or, as injected, the disk reported full),
 * `readOnly()` turns it read-only, `clear()` ends either fault, `remove()`
 * unmounts.
 */
export function storageHome(work, { sizeMiB = 32 } = {}) {
  const folder = path.join(work, 'data');
  mkdirSync(folder, { recursive: true });
  const tmpfs = mountTmpfs(folder, sizeMiB);
  console.log(
    tmpfs
      ? `data home: a ${sizeMiB} MiB tmpfs, whose disk really fills and turns read-only`
      : 'data home: a plain folder, its faults reported through QUILLAMO_STORAGE_FAULT',
  );
  const filler = path.join(folder, 'filler');
  const faultFile = path.join(work, 'storage-fault');
  const remount = (mode) => execFileSync('mount', ['-o', `remount,${mode}`, folder]);
  return {
    tmpfs,
    env: tmpfs ? {} : { QUILLAMO_TEST_SEAMS: '1', QUILLAMO_STORAGE_FAULT: faultFile },
    appData: path.join(folder, appIdentifier),
    fill(leftMiB) {
      if (!tmpfs) return writeFileSync(faultFile, 'disk_full');
      const { bavail, bsize } = statfsSync(folder);
      const size = Math.max(bavail * bsize - leftMiB * MiB, 0);
      if (size > 0) execFileSync('fallocate', ['-l', String(size), filler]);
    },
    readOnly() {
      if (!tmpfs) return writeFileSync(faultFile, 'read_only');
      remount('ro');
    },
    clear() {
      if (!tmpfs) return rmSync(faultFile, { force: true });
      remount('rw');
      rmSync(filler, { force: true });
    },
    remove() {
      if (tmpfs) spawnSync('umount', ['-l', folder]);
    },
  };
}

/**
 * Every file and folder below `folder` with its size and modification time:
 * what a run wrote. With `modes`, also its mode and its change time, which
 * a chmod, a rename or a removal of a file in a folder changes too.
 */
export function snapshot(folder, { modes = false } = {}) {
  const entries = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const file = path.join(dir, name);
      const info = statSync(file);
      const written = `${info.size} ${info.mtimeMs}`;
      entries[path.relative(folder, file)] = modes
        ? `${written} ${info.mode.toString(8)} ${info.ctimeMs}`
        : written;
      if (info.isDirectory()) walk(file);
    }
  };
  walk(folder);
  return entries;
}

/** The web view's local-storage database of the app origin, under `appData`. */
export const storeFile = (appData) =>
  path.join(appData, 'webview/data/localstorage/app_localhost_0.localstorage');

/**
 * Folds the storage file's log into it, as the last program to close it
 * does, so a damage made to the file is not undone by pages the log holds.
 */
export function foldLog(appData) {
  execFileSync('python3', [
    '-c',
    `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('PRAGMA wal_checkpoint(TRUNCATE)').fetchall()
db.close()`,
    storeFile(appData),
  ]);
}

/**
 * Sets the records of the storage file under `appData` (key to text; null
 * removes the key) through SQLite, its log folded first: a damage made while
 * no window runs. The texts go through standard input, which takes a record
 * of any size.
 */
export function setRecords(appData, records) {
  foldLog(appData);
  execFileSync(
    'python3',
    [
      '-c',
      `import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, text in json.load(sys.stdin).items():
    if text is None:
        db.execute('DELETE FROM ItemTable WHERE key = ?', (key,))
    else:
        db.execute('INSERT OR REPLACE INTO ItemTable VALUES (?, ?)', (key, text.encode('utf-16-le')))
db.commit()`,
      storeFile(appData),
    ],
    { input: JSON.stringify(records) },
  );
}

/**
 * Writes a sound storage file at `file` as the web view lays one out,
 * holding `records` (key to text), through SQLite.
 */
export function writeStore(file, records) {
  execFileSync('python3', [
    '-c',
    `import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)')
for key, value in json.loads(sys.argv[2]).items():
    db.execute('INSERT INTO ItemTable VALUES (?, ?)', (key, value.encode('utf-16-le')))
db.commit()`,
    file,
    JSON.stringify(records),
  ]);
}

/** Grows the storage file `file` by `mebibytes` MiB of rows in a table of their own, through SQLite. */
export function padStore(file, mebibytes) {
  execFileSync('python3', [
    '-c',
    `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE Rows (n INTEGER PRIMARY KEY, value BLOB NOT NULL)')
row = bytes(range(256)) * 4096
for n in range(int(sys.argv[2])):
    db.execute('INSERT INTO Rows VALUES (?, ?)', (n, row))
db.commit()`,
    file,
    String(mebibytes),
  ]);
}

/** What the web view lets one origin keep in local storage: 5 MiB of keys and texts, a byte per Latin-1 character. */
const LOCAL_STORAGE_QUOTA = 5 * 1024 * 1024;
/** The record of no store that fillQuota adds. */
export const QUOTA_PAD_KEY = 'quillamo-storage-pad';

/**
 * Adds to the storage file `file` a record of no store, QUOTA_PAD_KEY,
 * that leaves `room` bytes of the web view's quota for the page to write
 * (its records Latin-1 text), through SQLite.
 */
export function fillQuota(file, room) {
  execFileSync('python3', [
    '-c',
    `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
used = sum(len(key) + len(value.decode('utf-16-le')) for key, value in db.execute('SELECT key, value FROM ItemTable'))
key = sys.argv[2]
pad = 'x' * (${LOCAL_STORAGE_QUOTA} - int(sys.argv[3]) - used - len(key))
db.execute('INSERT INTO ItemTable VALUES (?, ?)', (key, pad.encode('utf-16-le')))
db.commit()`,
    file,
    QUOTA_PAD_KEY,
    String(room),
  ]);
}

/** Waits until the web view has written `text` (a stored value) into its database or log. */
export const untilStored = (appData, text) => {
  const needle = Buffer.from(text, 'utf16le');
  const holds = (file) => existsSync(file) && readFileSync(file).includes(needle);
  return until(
    () => holds(storeFile(appData)) || holds(`${storeFile(appData)}-wal`),
    `"${text}" in local storage`,
  );
};

/**
 * The texts the storage file under `appData` holds now for `keys` (null for a
 * key it lacks), its log included, read through SQLite as a reader that
 * writes nothing: what the next start would read.
 */
export function storedTexts(appData, keys) {
  const read = `import json, sqlite3, sys, urllib.parse
db = sqlite3.connect('file:' + urllib.parse.quote(sys.argv[1]) + '?mode=ro', uri=True)
rows = dict(db.execute('SELECT key, value FROM ItemTable'))
print(json.dumps({key: rows[key].decode('utf-16-le') if key in rows else None for key in sys.argv[2:]}))`;
  return JSON.parse(
    execFileSync('python3', ['-c', read, storeFile(appData), ...keys], { encoding: 'utf8' }),
  );
}

/** Whether any process (a web view's process of a window just closed) has a file of `folder` open. */
export function heldOpen(folder) {
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let fds = [];
    try {
      fds = readdirSync(`/proc/${pid}/fd`);
    } catch {
      continue; // gone, or not ours
    }
    for (const fd of fds) {
      try {
        if (readlinkSync(`/proc/${pid}/fd/${fd}`).startsWith(`${folder}/`)) return true;
      } catch {
        // closed meanwhile
      }
    }
  }
  return false;
}

/** Waits until no process has the local-storage files under `appData` open. */
export const untilReleased = (appData) =>
  until(() => !heldOpen(path.dirname(storeFile(appData))), 'local storage to be closed');

/** Presses Return in the window `id`: the focused button ("Thử lại"). */
export function pressReturn(id) {
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', 'Return']);
}
