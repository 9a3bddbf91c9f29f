import { playClip } from './narrationClip';

const created = vi.hoisted(() => [] as { played: boolean }[]);
vi.mock('howler', () => ({
  Howl: class {
    played = false;
    constructor() {
      created.push(this);
    }
    once() {}
    play() {
      this.played = true;
    }
    unload() {}
  },
}));

let revoked: string[];
beforeEach(() => {
  created.length = 0;
  revoked = [];
  vi.stubGlobal(
    'URL',
    Object.assign(URL, {
      createObjectURL: () => 'blob:clip',
      revokeObjectURL: (u: string) => revoked.push(u),
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

const callbacks = () => ({ onEnd: vi.fn(), onLoadError: vi.fn() });

test('the clip plays once the audio library has loaded', async () => {
  playClip(new Blob(['x']), 1, callbacks());
  await vi.waitFor(() => expect(created).toHaveLength(1));
  expect(created[0]?.played).toBe(true);
});

test('a clip unloaded before the library arrives never plays and frees its URL once', async () => {
  const clip = playClip(new Blob(['x']), 1, callbacks());
  clip.unload();
  clip.unload();
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(created).toEqual([]);
  expect(revoked).toEqual(['blob:clip']);
});
