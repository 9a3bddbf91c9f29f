// A failed start-up step ends the process with code 101 and its message on
// standard error (failures injected through QUILLAMO_FAIL_STARTUP_STEP).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { buildDir } from '../drivers/host.mjs';

const steps = [
  ['http-client', 'Không tạo được HTTP client: injected failure'],
  ['download-client', 'Không tạo được HTTP client (download): injected failure'],
  ['context-thread', 'unable to create thread with 8MiB stack'],
  ['context', 'Tạo application context thất bại: injected failure'],
  ['application', 'Chạy ứng dụng thất bại: injected failure'],
];

test('each failing start-up step exits with 101 and its message', () => {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'quillamo-startup-'));
  try {
    for (const [step, message] of steps) {
      const run = spawnSync(path.join(buildDir, 'quillamo'), ['--serve'], {
        env: { ...process.env, XDG_DATA_HOME: dataHome, QUILLAMO_FAIL_STARTUP_STEP: step },
        encoding: 'utf8',
        timeout: 30000,
      });
      assert.equal(run.status, 101, step);
      assert.equal(run.stderr.trim(), message, step);
      assert.equal(run.stdout, '', step);
    }
  } finally {
    rmSync(dataHome, { recursive: true, force: true });
  }
});

test('a port already taken is a failed start-up step', async () => {
  const net = await import('node:net');
  const server = net.createServer().listen(0, '127.0.0.1');
  await new Promise((resolve) => server.on('listening', resolve));
  const { port } = server.address();
  const dataHome = mkdtempSync(path.join(tmpdir(), 'quillamo-startup-'));
  try {
    const run = spawnSync(path.join(buildDir, 'quillamo'), ['--serve', '--port', String(port)], {
      env: { ...process.env, XDG_DATA_HOME: dataHome },
      encoding: 'utf8',
      timeout: 30000,
    });
    assert.equal(run.status, 101);
    assert.match(run.stderr, /^Chạy ứng dụng thất bại: cannot listen on 127\.0\.0\.1:\d+/);
  } finally {
    server.close();
    rmSync(dataHome, { recursive: true, force: true });
  }
});
