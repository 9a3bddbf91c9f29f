// The audio library, fetched at its first use. Loading it creates an audio
// element and probes codecs, which makes the desktop web view start its media
// engine; at start-up that would delay the first frame.
type AudioLibrary = typeof import('howler');

let loaded: AudioLibrary | undefined;

/** The library, loading it on the first call. */
export async function audioLibrary(): Promise<AudioLibrary> {
  loaded ??= await import('howler');
  return loaded;
}

/** The library when something has loaded it already; never loads it. */
export const loadedAudioLibrary = (): AudioLibrary | undefined => loaded;
