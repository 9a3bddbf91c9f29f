// What the authoring tests need beside host.mjs: the AI service
// stand-in with a key made for the run, the key stored the way an author
// stores it, small packs of the test's own, the workspace's files, and the
// way from home to the first screen of a lesson.
import assert from 'node:assert/strict';
import { generateKeyPairSync } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { hostCall } from './host.mjs';
import { buildPack, startStandin } from './learnerHarness.mjs';

/**
 * ai-service-standin with a fresh RSA key: `keyFile` is a service-account key
 * whose token_uri is the stand-in's /token; `script(replies)` queues replies.
 */
export async function startAiStandin(work) {
  const { publicKey, privateKey } = generateKeyPairSync('rsa', {
    modulusLength: 2048,
    publicKeyEncoding: { type: 'spki', format: 'pem' },
    privateKeyEncoding: { type: 'pkcs8', format: 'pem' },
  });
  const publicKeyFile = path.join(work, 'ai-public.pem');
  await writeFile(publicKeyFile, publicKey);
  const standin = await startStandin('ai-service-standin', [
    '--public-key',
    publicKeyFile,
    '--quiet',
  ]);
  const keyFile = path.join(work, 'service-account.json');
  await writeFile(
    keyFile,
    JSON.stringify({
      type: 'service_account',
      project_id: 'p-e2e',
      private_key_id: 'k1',
      private_key: privateKey,
      client_email: 'author@p.example',
      client_id: '1',
      token_uri: `${standin.baseUrl}/token`,
    }),
  );
  return {
    ...standin,
    keyFile,
    async script(replies) {
      const response = await fetch(`${standin.baseUrl}/__control/replies`, {
        method: 'POST',
        body: JSON.stringify(replies),
      });
      assert.equal(response.status, 200, await response.text());
    },
  };
}

/** Stores the key as an author does: chosen in the open dialog, then save_credentials. */
export async function storeServiceAccountKey(page, keyFile) {
  await hostCall(page, '__test/dialog-answer', keyFile);
  const chosen = await hostCall(page, 'plugin:dialog|open', { options: {} });
  assert.deepEqual(await hostCall(page, 'save_credentials', { path: chosen.value }), {
    ok: true,
    value: { project_id: 'p-e2e' },
  });
}

/** Packs `lessons` (documents by id) as `<grade>.pack` into `packsDir`. */
export async function buildLessonPack(work, packsDir, grade, lessons) {
  const source = path.join(work, `source-${grade}`, 'lessons');
  await mkdir(source, { recursive: true });
  for (const lesson of lessons) {
    await writeFile(path.join(source, `${lesson.lesson_id}.json`), JSON.stringify(lesson));
  }
  buildPack(path.dirname(source), path.join(packsDir, `${grade}.pack`), grade);
}

/** Every file below `root` and its bytes (base64), by relative path. */
export function filesBelow(root) {
  if (!existsSync(root)) return {};
  return Object.fromEntries(
    readdirSync(root, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => {
        const file = path.join(entry.parentPath, entry.name);
        return [path.relative(root, file), readFileSync(file).toString('base64')];
      })
      .sort(([a], [b]) => (a < b ? -1 : 1)),
  );
}

/** The text the host writes for a JSON value: keys in byte order, two-space indents. */
export function prettyJson(value) {
  const sorted = (v) =>
    Array.isArray(v)
      ? v.map(sorted)
      : v !== null && typeof v === 'object'
        ? Object.fromEntries(
            Object.keys(v)
              .sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)))
              .map((k) => [k, sorted(v[k])]),
          )
        : v;
  return JSON.stringify(sorted(value), null, 2);
}

/** From home: the grade's tab (not kept as the default), then its lesson `id`. */
export async function openLesson(page, grade, id) {
  await page.getByRole('tab', { name: `Lớp ${grade}` }).click();
  await page
    .getByRole('dialog', { name: `Đặt Lớp ${grade} làm mặc định?` })
    .getByRole('button', { name: 'Để sau' })
    .click();
  await page.locator(`[data-lesson-id="${id}"]`).click();
  // The welcome card comes before a learner's first lesson only.
  const welcome = page.getByRole('button', { name: 'Bắt đầu học nhé!' });
  await welcome.or(page.getByRole('progressbar')).waitFor();
  if (await welcome.isVisible()) await welcome.click();
  await page.getByRole('progressbar').waitFor();
}

/** Waits until `file` exists (or, with `present` false, until it is gone). */
export async function waitForFile(file, present = true) {
  for (const deadline = Date.now() + 20000; existsSync(file) !== present;) {
    assert.ok(Date.now() < deadline, `${file} ${present ? 'never appeared' : 'stayed'}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
