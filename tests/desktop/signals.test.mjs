// Stop signals. SIGTERM, SIGINT and SIGHUP end the desktop window like closing
// it, also during a release build (the program leaves its loop, ends the
// toolchain's whole process group, puts both version files back, records
// nothing and exits 0) and while a file dialog is open; a start refused on a
// busy data folder ends with its status while its dialog waits. Every process
// the window starts begins with those signals unblocked, so each can be ended
// by itself: a web process left running by a killed window ends on SIGTERM.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/signals.test.mjs
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { hasEnded, makeReleaseTree, waitingToolchain } from '../e2e/support/releaseTree.mjs';
import { launchWindow, until, windowsOf } from './window.mjs';

const hasXdotool = spawnSync('xdotool', ['version']).status === 0;
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-signals-'));
after(() => rmSync(work, { recursive: true, force: true }));

// SIGHUP, SIGINT and SIGTERM in a /proc signal mask: bit n-1 for signal n.
const stopSignalBits = (1n << 0n) | (1n << 1n) | (1n << 14n);

const readProc = (pid, file) => readFileSync(`/proc/${pid}/${file}`, 'utf8');

/** `pid` and every process below it, each as { pid, name, blocked } (its SigBlk as text). */
function processTree(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readProc(entry, 'stat');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // Ended meanwhile.
    }
  }
  const tree = [];
  const visit = (at) => {
    try {
      const blocked = /^SigBlk:\s*(\S+)$/m.exec(readProc(at, 'status'))[1];
      tree.push({ pid: at, name: readProc(at, 'comm').trim(), blocked });
    } catch {
      return;
    }
    for (const child of children.get(at) ?? []) visit(child);
  };
  visit(pid);
  return tree;
}

/** Processes of `tree` whose name starts with `prefix` ("WebKitWebProces", truncated by the kernel). */
const named = (tree, prefix) => tree.filter((entry) => entry.name.startsWith(prefix));

/** Whether SIGTERM waits, blocked, in the process `pid` (false once it has ended). */
function holdsTerm(pid) {
  try {
    const status = readProc(pid, 'status');
    const mask = (name) => BigInt(`0x${new RegExp(`^${name}:\\s*(\\S+)$`, 'm').exec(status)[1]}`);
    return (mask('ShdPnd') & mask('SigBlk') & (1n << 14n)) !== 0n;
  } catch {
    return false;
  }
}

/** CPU time the process `pid` has used, in clock ticks. */
function cpuTicks(pid) {
  const stat = readProc(pid, 'stat');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
  test(`${signal} during a release build ends it in order and the window exits 0`, async (t) => {
    const tree = await makeReleaseTree(path.join(work, signal, 'studio'), waitingToolchain);
    const scenario = path.join(work, signal, 'build.js');
    // The build's answer never comes: the program ends first.
    writeFileSync(scenario, `post('run_release_build', { note: 'stopped' }); return 'asked';`);
    const window = launchWindow(
      path.join(work, signal),
      'signals',
      {
        QUILLAMO_APP_DIR: tree.app,
        QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
        QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
      },
      ['--authoring'],
    );
    try {
      await window.waitFor(() => existsSync(path.join(tree.app, 'started')), 'the toolchain');
      assert.deepEqual(tree.versions(), ['0.1.8', '0.1.8']);

      // The window, the web engine's processes and the toolchain's.
      const processes = processTree(window.pid);
      for (const { pid, name, blocked } of processes)
        t.diagnostic(`${pid} ${name} SigBlk ${blocked}`);
      for (const prefix of ['WebKitWebProces', 'WebKitNetworkPr', 'sleep']) {
        assert.notEqual(named(processes, prefix).length, 0, `a ${prefix} process`);
      }
      // A thread blocks every signal for the moment it starts another, so the
      // masks are read again until none holds a stop signal; a wait that ends
      // names the processes still blocking one.
      let blocking = processes;
      const noneBlocks = () => {
        blocking = processTree(window.pid).filter(
          ({ blocked }) => (BigInt(`0x${blocked}`) & stopSignalBits) !== 0n,
        );
        return blocking.length === 0;
      };
      await window.waitFor(noneBlocks, 'no process blocking a stop signal').catch((error) => {
        const offenders = blocking.map(({ name, blocked }) => `${name} blocks ${blocked}`);
        assert.fail(`${error.message}: ${offenders.join(', ')}`);
      });

      // A second one, while the first is being handled, changes nothing.
      process.kill(window.pid, signal);
      process.kill(window.pid, signal);
      assert.equal(await window.exited, 0);
    } finally {
      await window.close();
    }
    assert.deepEqual(tree.versions(), ['0.1.7', '0.1.7']);
    assert.deepEqual(tree.recorded(), []);
    for (const pid of tree.toolchainPids())
      await until(() => hasEnded(pid), `process ${pid} ended`);
  });
}

test('a web process left busy in a script by a killed window ends on SIGTERM', async (t) => {
  const studio = path.join(work, 'orphan', 'studio');
  mkdirSync(path.join(studio, 'app'), { recursive: true });
  const busy = path.join(studio, 'content', 'app-config.json');
  const scenario = path.join(work, 'orphan', 'busy.js');
  // The page notes that it starts its endless loop, then never yields again.
  writeFileSync(scenario, `await post('write_dev_app_config', { config: 'busy' }); for (;;) {}`);
  const window = launchWindow(
    path.join(work, 'orphan'),
    'orphan',
    {
      QUILLAMO_APP_DIR: path.join(studio, 'app'),
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    },
    ['--authoring'],
  );
  let web = [];
  try {
    await window.waitFor(() => existsSync(busy), 'the page starting its loop');
    web = named(processTree(window.pid), 'WebKitWebProces').map(({ pid }) => pid);
    assert.notEqual(web.length, 0, 'a web process');
    // Busy: one of them keeps using the processor.
    const start = web.map(cpuTicks);
    await window.waitFor(
      () => web.some((pid, i) => cpuTicks(pid) - start[i] >= 100),
      'the web process running the loop',
    );
    process.kill(window.pid, 'SIGKILL');
    await window.exited;
  } finally {
    await window.close();
  }
  const left = web.filter((pid) => !hasEnded(pid));
  assert.notEqual(left.length, 0, 'the web process outlives the window');
  const sent = process.hrtime.bigint();
  for (const pid of left) process.kill(pid, 'SIGTERM');
  try {
    for (const pid of left) {
      await until(() => hasEnded(pid) || holdsTerm(pid), `web process ${pid} ended`);
      assert.ok(hasEnded(pid), `SIGTERM waits, blocked, in web process ${pid}`);
    }
  } finally {
    for (const pid of left) if (!hasEnded(pid)) process.kill(pid, 'SIGKILL');
  }
  t.diagnostic(`ended ${Number(process.hrtime.bigint() - sent) / 1e6} ms after SIGTERM`);
});

test(
  'SIGHUP ends the window while a file dialog is open',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    const scenario = path.join(work, 'dialog.js');
    writeFileSync(
      scenario,
      `await post('plugin:dialog|open', { options: {} }); return 'answered';`,
    );
    const window = launchWindow(work, 'dialog', {
      QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '600000',
    });
    try {
      const main = await window.windowId();
      await window.waitFor(
        () => windowsOf(window.pid).some((id) => id !== main),
        'the file dialog',
      );
      process.kill(window.pid, 'SIGHUP');
      assert.equal(await window.exited, 0);
    } finally {
      await window.close();
    }
  },
);

test(
  'SIGINT ends a start refused on a busy data folder while its dialog waits',
  { skip: !hasXdotool && 'xdotool is not installed' },
  async () => {
    const dir = path.join(work, 'refused');
    const data = path.join(dir, 'data', appIdentifier);
    mkdirSync(data, { recursive: true });
    // Another program's hold on the data folder, until its input closes.
    const holder = spawn('flock', [data, 'sh', '-c', 'echo held; exec cat'], {
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    try {
      await new Promise((resolve) => holder.stdout.once('data', resolve));
      const second = launchWindow(dir, 'second', {
        DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/quillamo-test-bus',
        // The dialog would close by itself; here only the signal may end it.
        QUILLAMO_DESKTOP_PROBE_REFUSAL_MS: '600000',
      });
      try {
        await second.waitFor(() => windowsOf(second.pid)[0], 'the dialog');
        process.kill(second.pid, 'SIGINT');
        assert.equal(await second.exited, 75);
      } finally {
        await second.close();
      }
      const report = existsSync(second.file) ? JSON.parse(readFileSync(second.file, 'utf8')) : {};
      assert.ok(report.start_refused, 'the refusal dialog was shown');
      assert.equal(report.page, undefined, 'the refused program opened no page');
    } finally {
      holder.stdin.end();
    }
  },
);
