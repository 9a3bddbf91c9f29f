import { Howl, Howler } from 'howler';
import { cancelSpeech } from '../content/speech';

/** Plays a sound once, streamed; failures stay silent. */
export function playSoundOnce(url: string): void {
  new Howl({ src: [url], html5: true }).play();
}

/** Stops every sound of the audio library and any speech in progress. */
export function stopAllAudio(): void {
  Howler.stop();
  cancelSpeech();
}
