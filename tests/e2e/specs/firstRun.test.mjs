// A family's first run: offline, the download screen says so in Vietnamese and
// offers "Thử lại", busy until its answer comes; a first download cut short is
// taken up again at the next start, the packs already fetched shown ready. No
// page load asks for a file the host does not have.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import {
  copySamplePacks,
  pageUrl,
  samplePacks,
  startContentServer,
  waitForHome,
} from '../drivers/learnerHarness.mjs';

const NETWORK_FAILURE = 'Không kết nối được máy chủ nội dung. Kiểm tra mạng rồi bấm "Thử lại".';
const catalog = JSON.parse(await readFile(path.join(samplePacks, 'catalog.json'), 'utf8')).packs;
const grades = catalog.map((entry) => entry.grade);

/** Every address the page asked for that was answered 404. */
function notFound(page) {
  const missing = [];
  page.on('response', (response) => {
    if (response.status() === 404) missing.push(response.url());
  });
  return missing;
}

test('offline first run: the Vietnamese sentence, the technical text and "Thử lại", busy while it tries', async () => {
  const host = await startHost();
  try {
    // Nothing listens on the discard port of loopback.
    const { page } = await host.openPage(pageUrl('http://127.0.0.1:9'));
    const missing = notFound(page);
    await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
    const alert = page.getByRole('alert');
    await alert.getByText(NETWORK_FAILURE, { exact: true }).waitFor();
    assert.match(await alert.textContent(), /error sending request for url/);
    // "Thử lại" shows that it is trying until the answer comes, held here
    // until the test has seen it.
    let held;
    const asked = new Promise((resolve) => (held = resolve));
    await page.route(/\/fetch_pack_catalog\?/, (route) => held(route));
    await page.getByRole('button', { name: 'Thử lại', exact: true }).click();
    const answer = await asked;
    const trying = page.getByRole('button', { name: 'Đang thử lại…', exact: true });
    assert.deepEqual(
      [await trying.getAttribute('aria-busy'), await trying.isDisabled()],
      ['true', true],
    );
    await answer.continue();
    await page.getByRole('button', { name: 'Thử lại', exact: true }).waitFor();
    await alert.getByText(NETWORK_FAILURE, { exact: true }).waitFor();
    await page.unroute(/\/fetch_pack_catalog\?/);
    await page.reload();
    await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
    assert.deepEqual(missing, []);
  } finally {
    await host.stop();
  }
});

describe('a first download cut short', () => {
  let served;
  let server;
  let dataHome;
  const broken = grades[2];

  before(async () => {
    served = await copySamplePacks();
    const file = path.join(served.dir, `${broken}.pack`);
    const bytes = await readFile(file);
    bytes[bytes.length >> 1] ^= 0x5a;
    await writeFile(file, bytes);
    server = await startContentServer(served.dir);
    dataHome = await mkdtemp(path.join(tmpdir(), 'quillamo-first-run-'));
  });
  after(async () => {
    await server?.stop();
    await served?.remove();
    await rm(dataHome, { recursive: true, force: true });
  });

  const statuses = (page) =>
    Promise.all(
      grades.map((g) => page.getByTestId(`pack-${g}`).locator('span').nth(1).textContent()),
    );

  test('is resumed at the next start, the packs already fetched shown ready', async () => {
    const first = await startHost({ env: { XDG_DATA_HOME: dataHome } });
    try {
      const { page } = await first.openPage(pageUrl(server.baseUrl));
      await page.getByRole('button', { name: 'Tải tất cả', exact: true }).click();
      await page.getByRole('alert').waitFor();
      assert.deepEqual((await statuses(page)).slice(0, 3), [
        '✅ Đã sẵn sàng',
        '✅ Đã sẵn sàng',
        '❌ Lỗi',
      ]);
    } finally {
      await first.stop();
    }

    await copyFile(
      path.join(samplePacks, `${broken}.pack`),
      path.join(served.dir, `${broken}.pack`),
    );
    const next = await startHost({ env: { XDG_DATA_HOME: dataHome } });
    try {
      const { page } = await next.openPage(pageUrl(server.baseUrl));
      await page.getByRole('heading', { name: '📦 Tải gói nội dung' }).waitFor();
      await page.getByRole('button', { name: 'Tải tất cả', exact: true }).waitFor();
      assert.deepEqual(await statuses(page), [
        '✅ Đã sẵn sàng',
        '✅ Đã sẵn sàng',
        ...grades.slice(2).map(() => 'Chưa tải'),
      ]);
      await page.getByRole('button', { name: 'Tải tất cả', exact: true }).click();
      await waitForHome(page);
    } finally {
      await next.stop();
    }
  });
});
