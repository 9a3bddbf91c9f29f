import { audioLibrary, loadedAudioLibrary } from '../content/audioLibrary';
import { cancelSpeech } from '../content/speech';

/** Plays a sound once, streamed; failures stay silent. */
export function playSoundOnce(url: string): void {
  audioLibrary().then(
    ({ Howl }) => new Howl({ src: [url], html5: true }).play(),
    () => undefined,
  );
}

/** Stops every sound of the audio library and any speech in progress. */
export function stopAllAudio(): void {
  loadedAudioLibrary()?.Howler.stop();
  cancelSpeech();
}
