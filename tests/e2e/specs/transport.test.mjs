// The browser transport against bad clients and the page's token cookie,
// through the real program.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { after, before, test } from 'node:test';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { buildDir, commandRequest, hostCall, rawRequest, startHost } from '../drivers/host.mjs';
import { samplePacksWith, waitForHome } from '../drivers/learnerHarness.mjs';
import path from 'node:path';

let host;
let page;
let silent;
const sockets = [];

before(async () => {
  host = await startHost({ packsDir: path.join(buildDir, 'sample-packs') });
  ({ page } = await host.openPage());
  // A content server that takes connections and never answers: the catalog
  // fetches below stay pending.
  silent = net.createServer((socket) => sockets.push(socket));
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
});

after(async () => {
  for (const socket of sockets) socket.destroy();
  silent?.close();
  await host?.stop();
});

test('the printed URL leaves an HttpOnly, SameSite=Strict cookie; without it the page is refused', async () => {
  assert.equal(new URL(page.url()).search, '');
  await page.waitForSelector('#root > *');
  const [cookie] = await page.context().cookies('http://app.localhost/');
  assert.deepEqual(
    {
      name: cookie.name,
      value: cookie.value,
      httpOnly: cookie.httpOnly,
      sameSite: cookie.sameSite,
    },
    { name: 'quillamo_token', value: host.token, httpOnly: true, sameSite: 'Strict' },
  );
  assert.equal(await page.evaluate(() => document.cookie), '');
  assert.equal((await rawRequest(host.port, { host: 'app.localhost' })).status, 403);
  const withCookie = await rawRequest(host.port, {
    host: 'app.localhost',
    headers: { Cookie: `quillamo_token=${host.token}` },
  });
  assert.equal(withCookie.status, 200);
});

/** Milliseconds `work` takes; the figures are printed, not checked. */
async function timed(label, work) {
  const started = performance.now();
  const result = await work();
  console.log(`${label}: ${(performance.now() - started).toFixed(1)} ms`);
  return result;
}

test('streams, pending task commands and trickling clients stall nothing', async (t) => {
  const ipcHeaders = { Origin: 'http://app.localhost' };
  const trickling = [];
  const streams = [];
  const drip = setInterval(() => trickling.forEach((socket) => socket.write('a')), 1000);
  // Whatever happens below, nothing may keep the test process alive.
  t.after(() => {
    clearInterval(drip);
    trickling.forEach((socket) => socket.destroy());
    streams.forEach((response) => response.destroy());
    sockets.forEach((socket) => socket.destroy());
  });
  for (let i = 0; i < 100; i++) {
    const socket = net.connect(host.port, '127.0.0.1');
    socket.on('error', () => {});
    socket.write('GET / HTTP/1.1\r\nHost: app.loc');
    trickling.push(socket);
  }
  for (let i = 0; i < 64; i++) {
    const response = await new Promise((resolve, reject) => {
      const request = http.get(
        {
          host: '127.0.0.1',
          port: host.port,
          path: `/__events?token=${host.token}`,
          headers: { Host: 'ipc.localhost', ...ipcHeaders },
          agent: false,
        },
        resolve,
      );
      request.on('error', reject);
    });
    streams.push(response);
    assert.equal(response.statusCode, 200);
  }

  const baseUrl = `http://127.0.0.1:${silent.address().port}`;
  const pending = Array.from({ length: 64 }, () =>
    rawRequest(host.port, {
      host: 'ipc.localhost',
      path: `/fetch_pack_catalog?token=${host.token}`,
      method: 'POST',
      headers: ipcHeaders,
      body: JSON.stringify({ baseUrl }),
    }).catch(() => null),
  );
  while (sockets.length < 64) await new Promise((resolve) => setTimeout(resolve, 20));

  console.log('with 64 event streams, 64 pending task commands, 100 trickling connections:');
  const command = await timed('a command from the page', () =>
    hostCall(page, 'cached_packs_status'),
  );
  assert.equal(command.ok, true);
  const entry = await timed('a zeb entry', () =>
    rawRequest(host.port, { host: 'zeb.localhost', path: '/shop.json' }),
  );
  assert.equal(entry.status, 200);
  const reload = await timed('the page reloaded in Chromium', () => page.reload());
  assert.equal(reload.status(), 200);
  await page.waitForSelector('#root > *');

  const burst = await timed('500 parallel requests', () =>
    Promise.all(
      Array.from({ length: 500 }, () =>
        rawRequest(host.port, { host: 'zeb.localhost', path: '/shop.json' }).then(
          (answer) => answer.status,
          (error) => error.code,
        ),
      ),
    ),
  );
  assert.deepEqual(new Set(burst), new Set([200]));

  // The silent server lets go: every pending fetch now fails and is answered.
  sockets.forEach((socket) => socket.destroy());
  const answered = await Promise.all(pending);
  assert.ok(answered.every((answer) => answer?.status === 400));
});

test("HEAD of a zeb entry gives the entry's length; a Range header still gets the whole entry", async () => {
  const whole = await rawRequest(host.port, { host: 'zeb.localhost', path: '/shop.json' });
  const head = await rawRequest(host.port, {
    host: 'zeb.localhost',
    path: '/shop.json',
    method: 'HEAD',
  });
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String(Buffer.byteLength(whole.text)));
  const ranged = await rawRequest(host.port, {
    host: 'zeb.localhost',
    path: '/shop.json',
    headers: { Range: 'bytes=0-9' },
  });
  assert.equal(ranged.status, 200);
  assert.equal(ranged.text, whole.text);
});

const support = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../support');

/** A figure of the program's /proc status in MiB ("VmRSS", "VmHWM"). */
const statusMib = (pid, key) =>
  Number(new RegExp(`${key}:\\s+(\\d+)`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) /
  1024;

/** What the program has read so far in MiB: every read and pread, from the disk or its cache. */
const readMib = (pid) =>
  Number(/rchar:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/io`, 'utf8'))[1]) / (1024 * 1024);

// The host reads the entry through once, not for each of the flood's clients:
// the page's requests do not queue behind that work.
test('1500 clients that ask for a 2 MiB entry and never read hold little, and the page is served', async (t) => {
  const entry = randomBytes(2 * 1024 * 1024 - 1);
  const packs = await samplePacksWith('g5', { 'assets/near.bin': entry });
  const flooded = await startHost({ packsDir: packs.dir });
  t.after(async () => {
    await flooded.stop();
    await packs.remove();
  });
  const { page: learner } = await flooded.openPage();
  await waitForHome(learner);
  const descriptors = () => readdirSync(`/proc/${flooded.pid}/fd`).length;
  const before = descriptors();
  const rssBefore = statusMib(flooded.pid, 'VmRSS');
  const readBefore = readMib(flooded.pid);
  writeFileSync(`/proc/${flooded.pid}/clear_refs`, '5'); // the peak starts again from here

  const flood = spawn(
    'python3',
    [
      path.join(support, 'neverRead.py'),
      String(flooded.port),
      '1500',
      'GET /assets/near.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n',
    ],
    { stdio: ['pipe', 'pipe', 'inherit'] },
  );
  t.after(() => flood.kill());
  await new Promise((resolve, reject) => {
    createInterface({ input: flood.stdout }).once('line', resolve);
    flood.once('exit', (code) => reject(new Error(`neverRead.py ended with ${code}`)));
  });
  const took = [];
  for (let i = 0; i < 8; i++) {
    const started = performance.now();
    assert.equal((await hostCall(learner, 'cached_packs_status')).ok, true);
    took.push(Math.round(performance.now() - started));
  }
  // A new connection waits behind the whole flood: once it is answered, the
  // host has taken in every client of the flood.
  const started = performance.now();
  assert.equal((await commandRequest(flooded, 'cached_packs_status')).status, 200);
  const behind = Math.round(performance.now() - started);
  // Pack requests are taken in turn: once the page's is answered, so has
  // every one of the flood that was not let go first.
  const entryStarted = performance.now();
  const entryStatus = await learner.evaluate(
    async () => (await fetch('http://zeb.localhost/shop.json')).status,
  );
  assert.equal(entryStatus, 200);
  const entryTook = Math.round(performance.now() - entryStarted);
  const read = readMib(flooded.pid) - readBefore;
  // The page's own connections and at most a peer's share of the flood's.
  const bound = before + 600;
  for (let i = 0; i < 100 && descriptors() > bound; i++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const held = descriptors();
  const grew = statusMib(flooded.pid, 'VmHWM') - rssBefore;
  console.log(
    `1500 clients that never read: ${held - before} more descriptors held by the host, ` +
      `peak memory grew ${grew.toFixed(1)} MiB, ${read.toFixed(1)} MiB read; 8 commands from ` +
      `the page answered in ${took.join(', ')} ms, one on a new connection behind the flood in ` +
      `${behind} ms, then a pack entry in ${entryTook} ms`,
  );
  assert.ok(held <= bound, `${held} descriptors`);
  assert.ok(grew < 64, `${grew} MiB`);
  // The entry's check once (first asks that meet wait for it), and for each
  // client what its socket buffers take.
  const entryMib = entry.length / (1024 * 1024);
  assert.ok(read < entryMib + (1500 * entryMib) / 16, `${read} MiB read`);

  const digest = await learner.evaluate(async () => {
    const body = await (await fetch('http://zeb.localhost/assets/near.bin')).arrayBuffer();
    const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
    return [...sum].map((b) => b.toString(16).padStart(2, '0')).join('');
  });
  assert.equal(digest, createHash('sha256').update(entry).digest('hex'));
});
