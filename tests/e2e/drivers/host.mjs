// Starts `quillamo --serve` with a temporary data folder and packs folder,
// opens the page in Debian's Chromium through Playwright, and stops both.
//
//   const host = await startHost({ authoring: false });
//   const page = await host.openPage();
//   ...
//   await host.stop();
import { spawn } from 'node:child_process';
import http from 'node:http';
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { paceLikeAHand } from './handPace.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

export const buildDir = path.resolve(root, process.env.QUILLAMO_BUILD_DIR ?? 'build');
export const appIdentifier = 'com.merrowlane.app.release';
export const windowsUserAgent =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36 Edg/156.0.0.0';

/** Reads the "listening 127.0.0.1:PORT token TOKEN" line; collects standard error. */
function waitForListening(child, stderr) {
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    child.stderr.on('data', (chunk) => stderr.push(chunk.toString()));
    lines.on('line', (line) => {
      const match = /^listening 127\.0\.0\.1:(\d+) token ([0-9a-f]+)$/.exec(line);
      if (match) resolve({ port: Number(match[1]), token: match[2] });
    });
    child.on('exit', (code) =>
      reject(new Error(`quillamo exited with ${code}: ${stderr.join('')}`)),
    );
  });
}

/**
 * `program` replaces the build's quillamo; `packsDir: null` leaves ZEB_PACKS_DIR unset.
 * `work`, a folder of the caller's, holds the data home and the browser
 * profiles and is kept on stop: a later start on it is a restart of the
 * program on the same data, its page in the same browser profile.
 * @param {{ authoring?: boolean, packsDir?: string | null, program?: string, env?: Record<string, string>, work?: string }} options
 */
export async function startHost(options = {}) {
  const work = options.work ?? (await mkdtemp(path.join(tmpdir(), 'quillamo-e2e-')));
  const dataHome = path.join(work, 'data');
  const packsDir =
    options.packsDir === null ? null : (options.packsDir ?? path.join(work, 'packs'));
  if (packsDir !== null) await mkdir(packsDir, { recursive: true });
  const args = ['--serve', ...(options.authoring ? ['--authoring'] : [])];
  const env = {
    ...process.env,
    // Dialog answers and events come through the __test/ seams.
    QUILLAMO_TEST_SEAMS: '1',
    XDG_DATA_HOME: dataHome,
    ZEB_PACKS_DIR: packsDir,
    // The authoring workspace is the app folder's parent: a temporary one, never the checkout.
    QUILLAMO_APP_DIR: path.join(work, 'studio', 'app'),
    ...options.env,
  };
  if (packsDir === null) delete env.ZEB_PACKS_DIR;
  // --authoring needs the workspace folder (the app folder's parent) to exist.
  await mkdir(path.dirname(env.QUILLAMO_APP_DIR), { recursive: true });
  const child = spawn(options.program ?? path.join(buildDir, 'quillamo'), args, {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const exited = new Promise((resolve) =>
    child.on('exit', (code, signal) => resolve({ code, signal })),
  );
  const stderr = [];
  const { port, token } = await waitForListening(child, stderr);
  const contexts = [];

  return {
    port,
    token,
    pid: child.pid,
    /** Resolves with the program's exit code and the signal that ended it, if any. */
    exited,
    /** What the host has written to standard error so far. */
    stderr: () => stderr.join(''),
    /** The application-data folder of this run. */
    appData: path.join(dataHome, appIdentifier),
    /**
     * A fresh Chromium profile showing the page; resolves once it has loaded.
     * The first navigation carries the token, as the printed URL does: the
     * host sets its cookie and sends the browser on to `url` without it.
     * Its pages press at a hand's pace (handPace.mjs).
     */
    async openPage(url = 'http://app.localhost/') {
      const profile = path.join(work, `chromium-${contexts.length}`);
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        userAgent: windowsUserAgent,
        args: [
          '--no-sandbox',
          '--disable-gpu',
          '--disable-quic',
          '--no-first-run',
          '--disable-background-networking',
          '--disable-component-update',
          '--disable-sync',
          `--host-resolver-rules=MAP *.localhost 127.0.0.1:${port}`,
        ],
      });
      contexts.push(context);
      await paceLikeAHand(context);
      const page = context.pages()[0] ?? (await context.newPage());
      const withToken = new URL(url);
      withToken.searchParams.set('token', token);
      const response = await page.goto(withToken.href);
      return { page, response };
    },
    async stop() {
      await Promise.all(contexts.map((c) => c.close()));
      child.kill('SIGTERM');
      await exited;
      if (!options.work) await rm(work, { recursive: true, force: true });
    },
  };
}

/**
 * Calls the host from inside the page exactly as the page's bridge does over
 * HTTP (token from the page's meta tag); resolves {ok, value} or {ok: false, message}.
 */
export function hostCall(page, name, args = {}) {
  return page.evaluate(
    async ([command, body]) => {
      const token = document.querySelector('meta[name="quillamo-token"]').content;
      const response = await fetch(
        `http://ipc.localhost/${encodeURIComponent(command)}?token=${token}`,
        { method: 'POST', body: JSON.stringify(body) },
      );
      const text = await response.text();
      return response.ok ? { ok: true, value: JSON.parse(text) } : { ok: false, message: text };
    },
    [name, args],
  );
}

/** The command `name` with the body text `body`, sent from the node side as the page sends it. */
export function commandRequest(host, name, body = '{}') {
  return rawRequest(host.port, {
    host: 'ipc.localhost',
    path: `/${name}?token=${host.token}`,
    method: 'POST',
    headers: { Origin: 'http://app.localhost' },
    body,
  });
}

/** A request straight to the host's port with any Host and headers (node side). */
export function rawRequest(port, { host, path: target = '/', method = 'GET', headers = {}, body }) {
  return new Promise((resolve, reject) => {
    const request = http.request(
      { host: '127.0.0.1', port, method, path: target, headers: { Host: host, ...headers } },
      (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () =>
          resolve({ status: response.statusCode, headers: response.headers, text }),
        );
      },
    );
    request.on('error', reject);
    request.end(body);
  });
}
