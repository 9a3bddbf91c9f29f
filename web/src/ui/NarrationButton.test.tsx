import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import { installSpeechStub } from '../testing/speechStub';
import { NarrationButton } from './NarrationButton';
import { speakWithSynthesis } from '../content/speech';

vi.mock('../bridge');

const howls = vi.hoisted(() => [] as FakeHowl[]);
interface FakeHowl {
  options: { src: string[]; rate: number; format: string[] };
  handlers: Record<string, () => void>;
  unloaded: boolean;
  played: boolean;
}
vi.mock('howler', () => ({
  Howler: { _obtainHtml5Audio: () => document.createElement('audio') },
  Howl: class {
    handlers: Record<string, () => void> = {};
    unloaded = false;
    played = false;
    constructor(public options: FakeHowl['options']) {
      howls.push(this);
    }
    once(event: string, fn: () => void) {
      this.handlers[event] = fn;
    }
    play() {
      this.played = true;
    }
    unload() {
      this.unloaded = true;
    }
  },
}));

let revoked: string[];
let fetches: { url: string; resolve: (r: Response) => void; reject: (e: unknown) => void }[];

beforeEach(() => {
  fakeHost.reset();
  howls.length = 0;
  revoked = [];
  fetches = [];
  let blobs = 0;
  vi.stubGlobal(
    'URL',
    Object.assign(URL, {
      createObjectURL: () => `blob:clip-${++blobs}`,
      revokeObjectURL: (u: string) => revoked.push(u),
    }),
  );
  vi.stubGlobal(
    'fetch',
    (url: string) =>
      new Promise<Response>((resolve, reject) => fetches.push({ url, resolve, reject })),
  );
});
afterEach(() => vi.unstubAllGlobals());

const withClip = (hasAudio: boolean) =>
  fakeHost.handle('content_asset_exists', ({ logicalPath }) =>
    String(logicalPath).endsWith('.opus') ? hasAudio : false,
  );

const button = (props: Partial<Parameters<typeof NarrationButton>[0]> = {}) => (
  <NarrationButton text="Một cộng một" lessonId="1.1" stepIndex={0} itemIndex={2} {...props} />
);

async function settleProbe() {
  await waitFor(() => expect(fakeHost.calls('content_asset_exists')).toHaveLength(2));
  await act(async () => undefined);
}

test('without a clip the text is spoken in vi-VN at 0.9 x the rate', async () => {
  const speech = installSpeechStub();
  withClip(false);
  const onEnded = vi.fn();
  render(button({ rate: 1.5, onEnded }));
  await settleProbe();
  await userEvent.click(screen.getByRole('button', { name: 'Một cộng một' }));
  expect(speech.spoken[0]).toMatchObject({ text: 'Một cộng một', lang: 'vi-VN', rate: 1.35 });
  speech.spoken[0]!.end();
  expect(onEnded).toHaveBeenCalledTimes(1);
});

test('the probe asks for the picture and the clip paths', async () => {
  installSpeechStub();
  withClip(false);
  render(button());
  await settleProbe();
  expect(fakeHost.calls().map((c) => c.args.logicalPath)).toEqual([
    'assets/images/1.1/0-2.jpg',
    'assets/audio/1.1/0-2.opus',
  ]);
});

test('a clip plays from a blob URL at the rate and releases the URL when it ends', async () => {
  installSpeechStub();
  withClip(true);
  const onEnded = vi.fn();
  render(button({ rate: 1.5, onEnded }));
  await settleProbe();
  await userEvent.click(screen.getByRole('button'));
  expect(fetches[0]!.url).toBe('zeb://localhost/assets/audio/1.1/0-2.opus');
  await act(async () => fetches[0]!.resolve(new Response('opus-bytes')));
  await waitFor(() => expect(howls).toHaveLength(1));
  expect(howls[0]!.options).toMatchObject({ src: ['blob:clip-1'], rate: 1.5, format: ['opus'] });
  expect(howls[0]!.played).toBe(true);
  act(() => howls[0]!.handlers.end!());
  expect(revoked).toEqual(['blob:clip-1']);
  expect(howls[0]!.unloaded).toBe(true);
  expect(onEnded).toHaveBeenCalledTimes(1);
});

test.each([
  ['a 404 answer', (f: (typeof fetches)[0]) => f.resolve(new Response('', { status: 404 }))],
  ['a network failure', (f: (typeof fetches)[0]) => f.reject(new TypeError('offline'))],
])('%s for the clip falls back to speech and still reports the end', async (_, fail) => {
  const speech = installSpeechStub();
  withClip(true);
  const onEnded = vi.fn();
  render(button({ onEnded }));
  await settleProbe();
  await userEvent.click(screen.getByRole('button'));
  await act(async () => fail(fetches[0]!));
  await waitFor(() => expect(speech.spoken).toHaveLength(1));
  speech.spoken[0]!.end();
  expect(onEnded).toHaveBeenCalledTimes(1);
});

test('a clip that fails to load is released and spoken instead', async () => {
  const speech = installSpeechStub();
  withClip(true);
  render(button());
  await settleProbe();
  await userEvent.click(screen.getByRole('button'));
  await act(async () => fetches[0]!.resolve(new Response('x')));
  await waitFor(() => expect(howls).toHaveLength(1));
  act(() => howls[0]!.handlers.loaderror!());
  expect(revoked).toEqual(['blob:clip-1']);
  expect(speech.spoken).toHaveLength(1);
});

test('two quick presses: the first body is dropped and only the second reports', async () => {
  installSpeechStub();
  withClip(true);
  const onEnded = vi.fn();
  render(button({ onEnded }));
  await settleProbe();
  await userEvent.click(screen.getByRole('button'));
  await userEvent.click(screen.getByRole('button'));
  await act(async () => fetches[0]!.resolve(new Response('first')));
  await act(async () => fetches[1]!.resolve(new Response('second')));
  await waitFor(() => expect(howls).toHaveLength(1));
  act(() => howls[0]!.handlers.end!());
  expect(onEnded).toHaveBeenCalledTimes(1);
});

test('a button removed while its clip downloads plays nothing and reports nothing', async () => {
  const speech = installSpeechStub();
  withClip(true);
  const onEnded = vi.fn();
  const view = render(button({ onEnded }));
  await settleProbe();
  await userEvent.click(screen.getByRole('button'));
  view.unmount();
  expect(speech.cancel).toHaveBeenCalled();
  await act(async () => fetches[0]!.resolve(new Response('late')));
  expect(howls).toHaveLength(0);
  expect(onEnded).not.toHaveBeenCalled();
});

test('autoplay plays once the answer is in, and again when the rate changes', async () => {
  const speech = installSpeechStub();
  withClip(false);
  const view = render(button({ autoplay: true, rate: 1 }));
  await waitFor(() => expect(speech.spoken).toHaveLength(1));
  view.rerender(button({ autoplay: true, rate: 0.75 }));
  await waitFor(() => expect(speech.spoken).toHaveLength(2));
  expect(speech.spoken[1]!.rate).toBeCloseTo(0.675);
});

test('with no speech synthesis at all the end is reported at once', () => {
  const onEnd = vi.fn();
  speakWithSynthesis('xin chào', onEnd);
  expect(onEnd).toHaveBeenCalledTimes(1);
});
