import type { Howl } from 'howler';
import { audioLibrary } from './audioLibrary';

// The media engine as the library meets it, from before the library loads:
// an element the test has not marked `opened` is still opening its clip, and
// each load asked of an element is counted. Elements a test builds itself
// answer for themselves.
const opened = new WeakSet<HTMLMediaElement>();
const loads: HTMLMediaElement[] = [];
const media = HTMLMediaElement.prototype;
vi.spyOn(media, 'canPlayType').mockReturnValue('probably');
vi.spyOn(media, 'play').mockResolvedValue();
vi.spyOn(media, 'load').mockImplementation(function (this: HTMLMediaElement) {
  loads.push(this);
});
vi.spyOn(media, 'readyState', 'get').mockImplementation(function (this: HTMLMediaElement) {
  return opened.has(this) ? HTMLMediaElement.HAVE_METADATA : HTMLMediaElement.HAVE_NOTHING;
});
vi.spyOn(media, 'networkState', 'get').mockImplementation(function (this: HTMLMediaElement) {
  return this.hasAttribute('src')
    ? HTMLMediaElement.NETWORK_LOADING
    : HTMLMediaElement.NETWORK_EMPTY;
});
// Just enough of the web view's audio context for the library to wait for
// the first press, as it does there.
vi.stubGlobal(
  'AudioContext',
  class {
    sampleRate = 44100;
    state = 'running';
    currentTime = 0;
    destination = {};
    createGain = () => ({ gain: { setValueAtTime: () => undefined }, connect: () => undefined });
    createBuffer = () => ({});
    createBufferSource = () => ({ connect: () => undefined, start: () => undefined });
    resume = () => Promise.resolve();
    close = () => Promise.resolve();
  },
);

type Node = HTMLAudioElement & { _unlocked?: boolean };

/** An audio element playing a clip, at the stage of opening it that `stage` answers. */
function element(stage: () => { readyState: number; networkState: number }): Node {
  const node: Node = document.createElement('audio');
  node.src = 'blob:clip';
  node._unlocked = true;
  Object.defineProperty(node, 'readyState', { get: () => stage().readyState });
  Object.defineProperty(node, 'networkState', { get: () => stage().networkState });
  node.load = vi.fn();
  return node;
}

/** Empties `node` as the library does when a sound is unloaded. */
async function unload(node: Node) {
  const { Howl } = await audioLibrary();
  (Howl.prototype as unknown as { _clearSound(node: Node): void })._clearSound(node);
}

const emptied = (node: Node) => !node.hasAttribute('src') && vi.mocked(node.load).mock.calls.length;

test('an element that has opened its clip, or failed to, is emptied at once', async () => {
  for (const stage of [
    { readyState: HTMLMediaElement.HAVE_METADATA, networkState: HTMLMediaElement.NETWORK_LOADING },
    { readyState: HTMLMediaElement.HAVE_NOTHING, networkState: HTMLMediaElement.NETWORK_NO_SOURCE },
  ]) {
    const node = element(() => stage);
    await unload(node);
    expect(emptied(node)).toBe(1);
  }
});

test.each(['loadedmetadata', 'error'])(
  'an element still opening its clip is silenced, kept from the next sound, and emptied once it has opened (%s)',
  async (opened) => {
    let readyState: number = HTMLMediaElement.HAVE_NOTHING;
    const node = element(() => ({ readyState, networkState: HTMLMediaElement.NETWORK_LOADING }));
    await unload(node);
    expect(node.hasAttribute('src')).toBe(true);
    expect(node.load).not.toHaveBeenCalled();
    expect({ muted: node.muted, pooled: node._unlocked }).toEqual({ muted: true, pooled: false });
    readyState = HTMLMediaElement.HAVE_METADATA;
    node.dispatchEvent(new Event(opened));
    expect(emptied(node)).toBe(1);
    // Emptied once, whatever follows.
    node.dispatchEvent(new Event('emptied'));
    expect(emptied(node)).toBe(1);
  },
);

test('the library loads no element again at the first press: each it hands a sound is marked as let play', async () => {
  const { Howler } = await audioLibrary();
  const node = (Howler as unknown as { _obtainHtml5Audio(): Node })._obtainHtml5Audio();
  expect(node._unlocked).toBe(true);
});

// The tests below go through the library's own paths, not the members the
// module replaces: should an upgrade of the library rename those, they fail.

/** A narration clip as the page plays one, and the element the library gave it to open. */
async function playing(clip: string) {
  const { Howl } = await audioLibrary();
  const howl = new Howl({ src: [clip], format: ['opus'], html5: true });
  howl.play();
  const node = loads.filter((loaded) => loaded.getAttribute('src') === clip).at(-1);
  if (!node) throw new Error(`no element opened ${clip}`);
  return { howl, node };
}

const loadsOf = (node: HTMLMediaElement) => loads.filter((loaded) => loaded === node).length;

test.each([
  ['its sound', (howl: Howl) => void howl.unload()],
  ['every sound', async () => void (await audioLibrary()).Howler.unload()],
])(
  'unloading %s through the library leaves an element still opening its clip alone, gives it to no other sound, and empties it once it has opened',
  async (_, unload) => {
    const { howl, node } = await playing('blob:clip');
    await unload(howl);
    expect({ src: node.getAttribute('src'), loads: loadsOf(node) }).toEqual({
      src: 'blob:clip',
      loads: 1,
    });
    const next = await playing('blob:next');
    expect(next.node).not.toBe(node);

    opened.add(node);
    node.dispatchEvent(new Event('loadedmetadata'));
    node.dispatchEvent(new Event('emptied'));
    // Its opening, then its emptying, once.
    expect({ src: node.hasAttribute('src'), loads: loadsOf(node) }).toEqual({
      src: false,
      loads: 2,
    });
    next.howl.unload();
  },
);

// At the first press the library also readies elements of its own, marked
// as let play, for the sounds after: this test's press is the file's first.
test('the first press, which the library listens for, loads no element still opening its clip again', async () => {
  const { howl, node } = await playing('blob:clip');
  loads.length = 0;
  document.dispatchEvent(new MouseEvent('click'));
  expect(loads).not.toContain(node);
  howl.unload();
});
