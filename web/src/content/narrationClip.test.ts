import { playClip } from './narrationClip';

interface FakeHowl {
  played: boolean;
  unloaded: boolean;
  emit(event: string): void;
}
const created = vi.hoisted(() => [] as FakeHowl[]);
vi.mock('howler', () => ({
  Howler: { _obtainHtml5Audio: () => document.createElement('audio') },
  Howl: class {
    played = false;
    unloaded = false;
    handlers = new Map<string, () => void>();
    constructor() {
      created.push(this);
    }
    once(event: string, handler: () => void) {
      this.handlers.set(event, handler);
    }
    emit(event: string) {
      this.handlers.get(event)?.();
    }
    play() {
      this.played = true;
    }
    unload() {
      this.unloaded = true;
      this.emit('stop');
    }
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

test('a clip cut by the stop of every sound is released without ending', async () => {
  const handlers = callbacks();
  playClip(new Blob(['x']), 1, handlers);
  await vi.waitFor(() => expect(created).toHaveLength(1));
  created[0]!.emit('stop');
  expect(created[0]!.unloaded).toBe(true);
  expect(revoked).toEqual(['blob:clip']);
  expect(handlers.onEnd).not.toHaveBeenCalled();
});
