import { loadedAudioLibrary } from '../content/audioLibrary';
import { playClip, type NarrationClip } from '../content/narrationClip';
import { cancelSpeech } from '../content/speech';

const silent = { onEnd: () => undefined, onLoadError: () => undefined };

/** The encoding a sound's address names by its extension; "mp3" when it names none. */
export function soundFormat(url: string): string {
  return /\.([a-z0-9]+)(?:[?#]|$)/i.exec(url)?.[1]?.toLowerCase() ?? 'mp3';
}

/**
 * Plays a sound once; failures stay silent. The bytes are fetched first and
 * played from memory: the desktop web view's media engine cannot read the
 * content scheme itself. The returned function is for when the sound's screen
 * goes: a sound not yet started never starts, one playing is cut and released.
 */
export function playSoundOnce(url: string): () => void {
  let cancelled = false;
  let clip: NarrationClip | null = null;
  fetch(url)
    .then((response) => (response.ok ? response.blob() : null))
    .then(
      (bytes) => {
        if (bytes && !cancelled) clip = playClip(bytes, 1, silent, soundFormat(url));
      },
      () => undefined,
    );
  return () => {
    cancelled = true;
    clip?.unload();
  };
}

/** Stops every sound of the audio library and any speech in progress. */
export function stopAllAudio(): void {
  loadedAudioLibrary()?.Howler.stop();
  cancelSpeech();
}
