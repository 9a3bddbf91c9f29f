import { afterEach, beforeEach, expect, test, vi } from 'vitest';

type Transport = typeof import('./transport');

class FakeEventSource {
  static last: FakeEventSource | null = null;
  static readonly CLOSED = 2;
  readyState = 1;
  onmessage: ((event: { data: string }) => void) | null = null;
  onopen: (() => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(readonly url: string) {
    FakeEventSource.last = this;
    queueMicrotask(() => this.onopen?.());
  }
  send(message: unknown): void {
    this.onmessage?.({ data: JSON.stringify(message) });
  }
}

const load = async (): Promise<Transport> => {
  vi.resetModules();
  return import('./transport');
};

beforeEach(() => {
  document.head.innerHTML = '<meta name="quillamo-token" content="t0k">';
  vi.stubGlobal('EventSource', FakeEventSource);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete (window as { webkit?: unknown }).webkit;
});

test.each([
  ['<meta name="quillamo-mode" content="authoring">', true],
  ['<meta name="quillamo-mode" content="learner">', false],
  ['', false],
])('the mode tag %j gives authoringMode %s', async (tag, expected) => {
  document.head.innerHTML += tag;
  expect((await load()).authoringMode).toBe(expected);
});

test.each([
  ['<meta name="quillamo-double-click-ms" content="400">', 400],
  ['<meta name="quillamo-double-click-ms" content="0">', 0],
  ['<meta name="quillamo-double-click-ms" content="99999">', 5000],
  ['<meta name="quillamo-double-click-ms" content="-1">', 500],
  ['<meta name="quillamo-double-click-ms" content="4e2">', 500],
  ['', 500],
])('the double-click tag %j gives doubleClickMs %s', async (tag, expected) => {
  document.head.innerHTML += tag;
  expect((await load()).doubleClickMs).toBe(expected);
});

test('over HTTP, invoke posts the arguments with the token and reads the answer', async () => {
  const fetch = vi.fn(async (url: string, init: RequestInit) => {
    const ok = !url.includes('missing');
    return new Response(
      ok
        ? JSON.stringify({ echoed: JSON.parse(init.body as string) })
        : 'Command missing not found',
      {
        status: ok ? 200 : 400,
      },
    );
  });
  vi.stubGlobal('fetch', fetch);
  const { invoke } = await load();

  await expect(invoke('plugin:dialog|open', { options: {} })).resolves.toEqual({
    echoed: { options: {} },
  });
  expect(fetch.mock.calls[0]?.[0]).toBe('http://ipc.localhost/plugin%3Adialog%7Copen?token=t0k');
  expect(fetch.mock.calls[0]?.[1]).toMatchObject({ method: 'POST' });
  await expect(invoke('missing')).rejects.toBe('Command missing not found');
});

test('over HTTP, listeners get their own event until they unlisten', async () => {
  const calls: [string, unknown][] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    calls.push([
      decodeURIComponent(url.split('/')[3]!.split('?')[0]!),
      JSON.parse(init.body as string),
    ]);
    return new Response(url.includes('listen') && !url.includes('unlisten') ? '5' : 'null');
  });
  const { listen } = await load();
  const seen: unknown[] = [];
  const unlisten = await listen('download-progress', (payload) => seen.push(payload));
  expect(FakeEventSource.last?.url).toBe('http://ipc.localhost/__events?token=t0k');

  FakeEventSource.last?.send({ event: 'download-progress', payload: { percent: 1 } });
  FakeEventSource.last?.send({ event: 'studio-log', payload: 'other' });
  unlisten();
  FakeEventSource.last?.send({ event: 'download-progress', payload: { percent: 2 } });

  expect(seen).toEqual([{ percent: 1 }]);
  await vi.waitFor(() =>
    expect(calls).toContainEqual([
      'plugin:event|unlisten',
      { event: 'download-progress', eventId: 5 },
    ]),
  );
});

test('in the desktop shell, invoke uses the ipc message handler and rejects with its message', async () => {
  const postMessage = vi.fn(async (message: string) => {
    const { cmd } = JSON.parse(message) as { cmd: string };
    if (cmd === 'nope') throw new Error('Command nope not found');
    return '{"ok":1}';
  });
  (window as { webkit?: unknown }).webkit = { messageHandlers: { ipc: { postMessage } } };
  const { invoke, listen } = await load();

  await expect(invoke('cached_packs_status')).resolves.toEqual({ ok: 1 });
  await expect(invoke('nope')).rejects.toBe('Command nope not found');

  postMessage.mockResolvedValueOnce('3');
  const seen: unknown[] = [];
  await listen('studio-log', (payload) => seen.push(payload));
  window.dispatchEvent(
    new CustomEvent('quillamo-host-event', {
      detail: JSON.stringify({ event: 'studio-log', payload: 'line' }),
    }),
  );
  expect(seen).toEqual(['line']);
});

test('content and asset URLs take the form the user agent calls for', async () => {
  const { contentBaseUrl, convertFileSrc, isWindowsUserAgent } = await load();
  expect(isWindowsUserAgent('Mozilla/5.0 (Windows NT 10.0) Edg/1')).toBe(true);
  expect(isWindowsUserAgent('Mozilla/5.0 (X11; Linux x86_64)')).toBe(false);
  expect(contentBaseUrl).toBe('zeb://localhost');
  expect(convertFileSrc('/home/a/user-content/avatar/p 1.png')).toBe(
    'asset://localhost/%2Fhome%2Fa%2Fuser-content%2Favatar%2Fp%201.png',
  );
});

const windowsPage = (head: string) => {
  document.head.innerHTML = head;
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 (Windows NT 10.0) Edg/1');
  return load();
};

test.each([
  [
    'the asset token',
    '<meta name="quillamo-token" content="t0k"><meta name="quillamo-asset-token" content="a55e7">',
    'http://asset.localhost/a55e7/%2Fa%2Fp1.png',
  ],
  // The run's token opens commands: it never goes into a picture's URL.
  [
    'only the run token',
    '<meta name="quillamo-token" content="t0k">',
    'http://asset.localhost/%2Fa%2Fp1.png',
  ],
])('in the Windows form, the asset URLs of a page with %s', async (_, head, expected) => {
  const { contentBaseUrl, convertFileSrc } = await windowsPage(head);
  expect(contentBaseUrl).toBe('http://zeb.localhost');
  expect(convertFileSrc('/a/p1.png')).toBe(expected);
});

const PICTURE = '%2Fd%2Fuser-content%2Favatar%2Fp%201.png';

// Every form a profile record may hold, drawn with this run's form and token;
// anything else draws no picture, and the profile shows its stand-in.
test.each([
  ['the desktop shell', `asset://localhost/${PICTURE}?v=17`, `/${PICTURE}?v=17`],
  ['the Windows form', `http://asset.localhost/${PICTURE}?v=17`, `/${PICTURE}?v=17`],
  ['an earlier run', `http://asset.localhost/0123abcd/${PICTURE}?v=17`, `/${PICTURE}?v=17`],
  ['no upload time', `asset://localhost/${PICTURE}`, `/${PICTURE}`],
  ['another site', `https://example.com/${PICTURE}`, null],
  ['a data URL', 'data:image/png;base64,AAAA', null],
  ['another host', `asset://elsewhere/${PICTURE}`, null],
  ['a bad escape', 'asset://localhost/%E0%A4%A', null],
  ['no path', 'http://asset.localhost/?v=17', null],
  ['too many segments', `http://asset.localhost/a/b/${PICTURE}`, null],
  ['no URL at all', 'p1.png', null],
  ['nothing', null, null],
])('a stored picture from %s', async (_, stored, drawn) => {
  const desktop = await load();
  expect(desktop.avatarSrc(stored)).toBe(drawn && `asset://localhost${drawn}`);
  const windows = await windowsPage('<meta name="quillamo-asset-token" content="a55e7">');
  expect(windows.avatarSrc(stored)).toBe(drawn && `http://asset.localhost/a55e7${drawn}`);
});

test('a picture saved now is recorded without a token, and drawn with one', async () => {
  const desktop = await load();
  expect(desktop.avatarRecord('/d/p.png', 5)).toBe('asset://localhost/%2Fd%2Fp.png?v=5');
  const windows = await windowsPage('<meta name="quillamo-asset-token" content="a55e7">');
  const record = windows.avatarRecord('/d/p.png', 5);
  expect(record).toBe('http://asset.localhost/%2Fd%2Fp.png?v=5');
  expect(windows.avatarSrc(record)).toBe('http://asset.localhost/a55e7/%2Fd%2Fp.png?v=5');
});
