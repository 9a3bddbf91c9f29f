// The page, the command channel, events, assets and the transport's guards,
// through Chromium against `quillamo --serve`.
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { hostCall, rawRequest, startHost } from '../drivers/host.mjs';

const policy =
  "default-src 'self'; img-src 'self' zeb: http://zeb.localhost asset: http://asset.localhost data:; " +
  "media-src 'self' zeb: http://zeb.localhost blob:; connect-src 'self' zeb: http://zeb.localhost " +
  "ipc: http://ipc.localhost asset: http://asset.localhost blob:; script-src 'self'; " +
  "style-src 'self' 'unsafe-inline'";

// A 1 x 1 PNG.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

describe('learner mode', () => {
  let host;
  let page;
  let response;

  before(async () => {
    host = await startHost();
    ({ page, response } = await host.openPage());
  });
  after(() => host?.stop());

  test('the page mounts into #root under its title, with the policy header', async () => {
    assert.equal(await page.title(), 'Quillamo Lớp 1');
    await page.waitForSelector('#root > *');
    assert.equal(response.headers()['content-security-policy'], policy);
  });

  test('an unknown command rejects with "Command {} not found"', async () => {
    assert.deepEqual(await hostCall(page, 'no_such_command'), {
      ok: false,
      message: 'Command no_such_command not found',
    });
  });

  test('an authoring command is refused; a learner command answers', async () => {
    const refused = await hostCall(page, 'get_model_stats');
    assert.equal(refused.ok, false);
    assert.match(refused.message, /get_model_stats/);
    assert.equal((await hostCall(page, 'cached_packs_status')).ok, true);
  });

  test('an event emitted by the host reaches a listener', async () => {
    const received = page.evaluate(async () => {
      const token = document.querySelector('meta[name="quillamo-token"]').content;
      const source = new EventSource(`http://ipc.localhost/__events?token=${token}`);
      await new Promise((resolve) => (source.onopen = resolve));
      const call = (name, body) =>
        fetch(`http://ipc.localhost/${encodeURIComponent(name)}?token=${token}`, {
          method: 'POST',
          body: JSON.stringify(body),
        });
      const arrived = new Promise(
        (resolve) => (source.onmessage = (e) => resolve(JSON.parse(e.data))),
      );
      await call('plugin:event|listen', { event: 'download-progress' });
      await call('__test/emit', {
        event: 'download-progress',
        payload: { grade: 'g1', percent: 42 },
      });
      const message = await arrived;
      source.close();
      return message;
    });
    assert.deepEqual(await received, {
      event: 'download-progress',
      payload: { grade: 'g1', percent: 42 },
    });
  });

  test('dialogs answer what the test seam queued, then null', async () => {
    await hostCall(page, '__test/dialog-answer', '/tmp/picked.png');
    assert.deepEqual(await hostCall(page, 'plugin:dialog|open', { options: { multiple: false } }), {
      ok: true,
      value: '/tmp/picked.png',
    });
    assert.deepEqual(await hostCall(page, 'plugin:dialog|save', { options: {} }), {
      ok: true,
      value: null,
    });
  });

  test('open_url refuses links other than http(s), mailto and tel', async () => {
    const refused = await hostCall(page, 'plugin:opener|open_url', { url: 'file:///etc/passwd' });
    assert.equal(refused.ok, false);
  });

  test('a click on an outside link opens it through the opener, not in the page', async () => {
    await page.evaluate(() => {
      const link = document.createElement('a');
      link.href = 'https://example.org/about';
      link.target = '_blank';
      link.id = 'outside-link';
      link.textContent = 'about';
      document.body.append(link);
    });
    await page.click('#outside-link');
    while (!host.stderr().includes('open_url')) await new Promise((r) => setTimeout(r, 50));
    assert.match(
      host.stderr(),
      /open_url \(not launched in --serve mode\): https:\/\/example\.org\/about/,
    );
    assert.equal(page.context().pages().length, 1);
    assert.equal(new URL(page.url()).host, 'app.localhost');
  });

  test('a profile picture loads; a file outside the picture folder is refused', async () => {
    const avatars = path.join(host.appData, 'user-content', 'avatar');
    await mkdir(avatars, { recursive: true });
    await writeFile(path.join(avatars, 'p1.png'), png);
    await writeFile(path.join(host.appData, 'service-account.json'), '{"private_key":"x"}');
    const result = await page.evaluate(
      async ([inside, outside]) => {
        const token = document.querySelector('meta[name="quillamo-asset-token"]').content;
        const url = (p) => `http://asset.localhost/${token}/${encodeURIComponent(p)}`;
        const image = new Image();
        image.src = url(inside);
        const loaded = await image.decode().then(
          () => image.naturalWidth,
          () => 0,
        );
        const refused = await fetch(url(outside)).then((r) => r.status);
        return { loaded, refused };
      },
      [path.join(avatars, 'p1.png'), path.join(host.appData, 'service-account.json')],
    );
    assert.deepEqual(result, { loaded: 1, refused: 403 });
  });

  test('requests without the token, or with a foreign Host or Origin, are refused', async () => {
    const ipc = (target, headers = {}) =>
      rawRequest(host.port, {
        host: 'ipc.localhost',
        path: target,
        method: 'POST',
        headers: { Origin: 'http://app.localhost', ...headers },
        body: '{}',
      });
    const good = `/cached_packs_status?token=${host.token}`;
    assert.equal((await ipc(good)).status, 200);
    assert.equal((await ipc('/cached_packs_status')).status, 403);
    assert.equal((await ipc('/cached_packs_status?token=0000')).status, 403);
    assert.equal((await ipc(good, { Origin: 'http://evil.example' })).status, 403);
    assert.equal((await ipc(good, { Origin: '' })).status, 403);
    const events = await rawRequest(host.port, {
      host: 'ipc.localhost',
      path: '/__events',
      headers: { Origin: 'http://app.localhost' },
    });
    assert.equal(events.status, 403);
    for (const foreign of ['evil.example', 'localhost', `127.0.0.1:${host.port}`]) {
      assert.equal((await rawRequest(host.port, { host: foreign })).status, 403, foreign);
    }
    const page = await rawRequest(host.port, {
      host: 'app.localhost',
      headers: { Origin: 'http://evil.example' },
    });
    assert.equal(page.status, 403);
    assert.equal((await ipc(good)).headers['access-control-allow-origin'], 'http://app.localhost');
  });
});

describe('authoring mode', () => {
  let host;
  let page;

  before(async () => {
    host = await startHost({ authoring: true });
    ({ page } = await host.openPage());
  });
  after(() => host?.stop());

  test('an authoring command answers', async () => {
    assert.deepEqual(await hostCall(page, 'get_model_stats'), { ok: true, value: {} });
  });
});
