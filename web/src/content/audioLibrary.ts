// The audio library, fetched at its first use. Loading it creates an audio
// element and probes codecs, which makes the desktop web view start its media
// engine; at start-up that would delay the first frame.
type AudioLibrary = typeof import('howler');

let loaded: AudioLibrary | undefined;

interface HowlInternals {
  _clearSound(node: HTMLMediaElement): void;
}

interface HowlerInternals {
  _obtainHtml5Audio(): PooledElement;
}

/**
 * The library's mark on an element it may hand to the next sound, and which
 * it need not load again at the first press to let it play.
 */
type PooledElement = HTMLMediaElement & { _unlocked?: boolean };

// What ends an element's opening of its clip, well or not.
const OPENED = ['loadedmetadata', 'error', 'abort', 'emptied'];

/**
 * Empties `node`, or, while it is still opening its clip (nothing loaded,
 * loading), silences it and empties it once it has opened: emptying it then
 * can deadlock the desktop web view's media engine and freeze the page (a
 * story page turned as its narration starts). Until then no other sound may
 * take it over.
 */
function emptyMediaElement(node: PooledElement): void {
  const opening =
    node.readyState === HTMLMediaElement.HAVE_NOTHING &&
    node.networkState === HTMLMediaElement.NETWORK_LOADING;
  if (!opening) {
    node.removeAttribute('src');
    node.load();
    return;
  }
  node.muted = true;
  node._unlocked = false;
  const emptyOnceOpened = () => {
    for (const type of OPENED) node.removeEventListener(type, emptyOnceOpened);
    emptyMediaElement(node);
  };
  for (const type of OPENED) node.addEventListener(type, emptyOnceOpened);
}

/** The library, loading it on the first call. */
export async function audioLibrary(): Promise<AudioLibrary> {
  if (!loaded) {
    const library = await import('howler');
    // The library starts a media element once it "can play through"; the
    // desktop web view (WebKitGTK) never says so of a clip played from a blob
    // URL before playback starts, so narration would wait forever. "can play"
    // is enough for a clip held in memory or a short sound.
    (library.Howler as unknown as { _canPlayEvent: string })._canPlayEvent = 'canplay';
    // On unloading, the library points each media element at a "data:" clip
    // of silence, which the page's content policy refuses. Emptying the
    // element stops its download just as well.
    (library.Howl.prototype as unknown as HowlInternals)._clearSound = emptyMediaElement;
    // At the first press the library loads every element it has not marked
    // again, to let it play on a phone; loading one still opening its clip
    // can deadlock the media engine as emptying it can. The desktop plays
    // without a press, so each element is marked from the start.
    const howler = library.Howler as unknown as HowlerInternals;
    const obtain = howler._obtainHtml5Audio.bind(howler);
    howler._obtainHtml5Audio = () => Object.assign(obtain(), { _unlocked: true });
    loaded = library;
  }
  return loaded;
}

/** The library when something has loaded it already; never loads it. */
export const loadedAudioLibrary = (): AudioLibrary | undefined => loaded;
