// The audio library, fetched at its first use. Loading it creates an audio
// element and probes codecs, which makes the desktop web view start its media
// engine; at start-up that would delay the first frame.
type AudioLibrary = typeof import('howler');

let loaded: AudioLibrary | undefined;

interface HowlInternals {
  _clearSound(node: HTMLMediaElement): void;
}

function emptyMediaElement(node: HTMLMediaElement): void {
  node.removeAttribute('src');
  node.load();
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
    loaded = library;
  }
  return loaded;
}

/** The library when something has loaded it already; never loads it. */
export const loadedAudioLibrary = (): AudioLibrary | undefined => loaded;
