// @vitest-environment node
import { playSoundOnce, soundFormat } from './audio';

const playClip = vi.hoisted(() => vi.fn());
vi.mock('../content/narrationClip', () => ({ playClip }));

afterEach(() => {
  vi.unstubAllGlobals();
  playClip.mockClear();
});

test.each([
  ['zeb://localhost/assets/sfx/correct.wav', 'wav'],
  ['http://zeb.localhost/assets/sfx/wrong.MP3?v=3', 'mp3'],
  ['zeb://localhost/assets/sfx/celebrate.ogg#t', 'ogg'],
  ['zeb://localhost/assets/sfx/celebrate', 'mp3'],
])('the format of %s is %s', (url, format) => {
  expect(soundFormat(url)).toBe(format);
});

test('a sound is fetched and played from memory in its format; a failed fetch plays nothing', async () => {
  const bytes = new Blob(['sound']);
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string) => ({ ok: !url.includes('missing'), blob: async () => bytes })),
  );
  playSoundOnce('zeb://localhost/assets/sfx/missing.wav');
  playSoundOnce('zeb://localhost/assets/sfx/correct.wav');
  await vi.waitFor(() => expect(playClip).toHaveBeenCalledTimes(1));
  expect(playClip.mock.calls[0]?.[3]).toBe('wav');
  expect(playClip.mock.calls[0]?.[0]).toBe(bytes);
});

test('a sound whose bytes arrive after its screen has gone never plays; a playing one is cut', async () => {
  let deliver: () => void = () => undefined;
  const bytes = new Blob(['sound']);
  vi.stubGlobal(
    'fetch',
    vi.fn(
      (url: string) =>
        new Promise((resolve) => {
          const answer = { ok: true, blob: async () => bytes };
          if (url.includes('late')) deliver = () => resolve(answer);
          else resolve(answer);
        }),
    ),
  );
  const unload = vi.fn();
  playClip.mockReturnValue({ unload });
  const stopLate = playSoundOnce('zeb://localhost/assets/sfx/late.wav');
  stopLate();
  deliver();
  const stopPlaying = playSoundOnce('zeb://localhost/assets/sfx/correct.wav');
  await vi.waitFor(() => expect(playClip).toHaveBeenCalledTimes(1));
  expect(playClip.mock.calls[0]?.[3]).toBe('wav');
  stopPlaying();
  expect(unload).toHaveBeenCalledTimes(1);
});
