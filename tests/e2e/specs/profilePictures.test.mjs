// Profile pictures across runs: a record keeps the picture's URL without any
// token, and each run draws it with its own asset token, whatever form an
// earlier run or the previous release stored it in.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { hostCall, startHost } from '../drivers/host.mjs';
import { readProfileRecords, samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { unlockParents } from '../drivers/parentsHarness.mjs';
import { solidPng } from '../support/pictures.mjs';

let work;
let host;

before(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'quillamo-pictures-'));
});
after(async () => {
  await host?.stop();
  await rm(work, { recursive: true, force: true });
});

/** The width `img` shows once it has loaded: 0 for a picture the host refused. */
async function shownWidth(page, img) {
  await img.waitFor();
  await page.waitForFunction((element) => element.complete, await img.elementHandle());
  return img.evaluate((element) => element.naturalWidth);
}

const atHome = (page) => page.locator('aside img');
const inParents = (page, id) => page.locator(`li[data-testid="profile-${id}"] img`);

async function openParents(page) {
  await page.getByRole('button', { name: 'Phụ huynh', exact: true }).click();
  await unlockParents(page);
}

/** This run of the program on the data of `folder`, its page at home. */
async function run(folder) {
  host = await startHost({ packsDir: samplePacks, work: folder });
  const { page } = await host.openPage();
  await waitForHome(page);
  return page;
}

test('a picture uploaded in one run shows after a restart, at home and in the parents area', async () => {
  const folder = path.join(work, 'restart');
  await mkdir(folder);
  const picture = path.join(work, 'be.png');
  solidPng(picture, '#1f6fd0');
  let page = await run(folder);
  await openParents(page);
  await hostCall(page, '__test/dialog-answer', picture);
  await page.getByRole('button', { name: 'Đổi ảnh', exact: true }).click();
  const { id } = await readProfileRecords(page);
  assert.equal(await shownWidth(page, inParents(page, id)), 64);
  const stored = (await readProfileRecords(page)).registry.profiles[0].avatar;
  // The picture's own URL: no token of this run in it.
  assert.match(stored, /^http:\/\/asset\.localhost\/%2F[^/?]+\?v=\d+$/);
  await host.stop();

  page = await run(folder);
  assert.equal(await shownWidth(page, atHome(page)), 64);
  await openParents(page);
  assert.equal(await shownWidth(page, inParents(page, id)), 64);
  assert.equal((await readProfileRecords(page)).registry.profiles[0].avatar, stored);
  await host.stop();
  host = undefined;
});

test("records in the previous release's forms, or naming no picture, show what they can", async () => {
  const page = await run(path.join(work, 'earlier'));
  const avatars = path.join(host.appData, 'user-content', 'avatar');
  await mkdir(avatars, { recursive: true });
  solidPng(path.join(avatars, 'p1.png'), '#e0a020');
  const encoded = encodeURIComponent(path.join(avatars, 'p1.png'));
  const forms = [
    `http://asset.localhost/${encoded}?v=1700000000000`,
    `asset://localhost/${encoded}?v=1700000000001`,
    `http://asset.localhost/${'ab'.repeat(24)}/${encoded}?v=1700000000002`,
    'https://example.com/p1.png',
  ];
  await page.evaluate((avatarsToStore) => {
    const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
    const [first] = registry.profiles;
    registry.profiles = avatarsToStore.map((avatar, i) => ({
      ...first,
      id: i === 0 ? first.id : `${first.id}-${i}`,
      name: `Bé ${i + 1}`,
      avatar,
    }));
    localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
  }, forms);
  // With several profiles the program opens on the picker, which shows them all.
  await page.reload();
  const card = (i) => page.getByRole('button', { name: `Bé ${i + 1}`, exact: true });
  for (const i of [0, 1, 2]) {
    assert.equal(await shownWidth(page, card(i).locator('img')), 64, forms[i]);
  }
  // A record naming no picture file shows the stand-in.
  assert.equal(await card(3).locator('img').count(), 0);
  assert.match(await card(3).textContent(), /🙂/);
  await card(0).click();
  await waitForHome(page);
  assert.equal(await shownWidth(page, atHome(page)), 64);
});
