// Pack content through the content scheme, as the page fetches it.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { rawRequest, startHost } from '../drivers/host.mjs';
import { buildPack } from '../drivers/learnerHarness.mjs';

const lesson = JSON.stringify({ lesson_id: 'g1-1.1', cac_buoc: [] });
let host;
let page;
let source;

before(async () => {
  source = await mkdtemp(path.join(tmpdir(), 'quillamo-content-'));
  const packsDir = path.join(source, 'packs');
  await mkdir(path.join(source, 'g1', 'lessons'), { recursive: true });
  await mkdir(packsDir);
  await writeFile(path.join(source, 'g1', 'lessons', 'g1-1.1.json'), lesson);
  buildPack(path.join(source, 'g1'), path.join(packsDir, 'g1.pack'), 'g1');
  host = await startHost({ packsDir });
  ({ page } = await host.openPage());
});

after(async () => {
  await host?.stop();
  await rm(source, { recursive: true, force: true });
});

/**
 * fetch() from inside the page (status, content type, body), plus the CORS
 * header as the host sent it: the page itself may not read that header.
 */
async function contentFetch(target, method = 'GET') {
  const fromPage = await page.evaluate(
    async ([url, verb]) => {
      const response = await fetch(url, { method: verb });
      return {
        status: response.status,
        type: response.headers.get('content-type'),
        body: await response.text(),
      };
    },
    [`http://zeb.localhost${target}`, method],
  );
  const raw = await rawRequest(host.port, { host: 'zeb.localhost', path: target, method });
  return { ...fromPage, origin: raw.headers['access-control-allow-origin'] };
}

test('an entry comes back whole with its content type, also behind leading slashes and a query', async () => {
  for (const target of ['/lessons/g1-1.1.json', '//lessons/g1-1.1.json?v=123']) {
    assert.deepEqual(await contentFetch(target), {
      status: 200,
      type: 'application/json',
      origin: '*',
      body: lesson,
    });
  }
});

test('HEAD answers the same status and headers without a body', async () => {
  assert.deepEqual(await contentFetch('/lessons/g1-1.1.json', 'HEAD'), {
    status: 200,
    type: 'application/json',
    origin: '*',
    body: '',
  });
});

test('a missing entry is a 404 the page can read', async () => {
  const missing = await contentFetch('/lessons/none.json');
  assert.equal(missing.status, 404);
  assert.equal(missing.origin, '*');
  assert.equal(missing.body, '');
});
