// The browser transport against bad clients and the page's token cookie,
// through the real program.
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import { after, before, test } from 'node:test';
import { buildDir, hostCall, rawRequest, startHost } from '../drivers/host.mjs';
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
