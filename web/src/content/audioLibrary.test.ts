import { audioLibrary } from './audioLibrary';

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
