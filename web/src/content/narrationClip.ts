// A recorded narration clip played from an in-memory URL; unloading the clip
// always releases that URL.
import type { Howl } from 'howler';
import { audioLibrary } from './audioLibrary';
import { lessonAudioUrl } from './contentUrls';

export interface NarrationClip {
  unload(): void;
}

export interface ClipCallbacks {
  onEnd(): void;
  onLoadError(): void;
}

/** The clip's bytes, fetched past every cache; rejects on a non-success status. */
export async function fetchClip(lessonId: string, stepIndex: number, itemIndex: number) {
  const response = await fetch(lessonAudioUrl(lessonId, stepIndex, itemIndex), {
    cache: 'no-store',
  });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return response.blob();
}

/**
 * Starts the clip once the audio library is there; unloaded before that, it
 * never plays. `format` names the encoding, which an in-memory URL cannot show.
 */
export function playClip(
  bytes: Blob,
  rate: number,
  callbacks: ClipCallbacks,
  format = 'opus',
): NarrationClip {
  const url = URL.createObjectURL(bytes);
  let released = false;
  let howl: Howl | undefined;
  const clip = {
    unload: () => {
      if (released) return;
      released = true;
      howl?.unload();
      URL.revokeObjectURL(url);
    },
  };
  audioLibrary().then(
    ({ Howl }) => {
      if (released) return;
      howl = new Howl({ src: [url], format: [format], rate, html5: true });
      howl.once('end', () => {
        clip.unload();
        callbacks.onEnd();
      });
      // Stopped from outside (the stop of every sound): released all the same.
      howl.once('stop', () => clip.unload());
      howl.once('loaderror', () => {
        clip.unload();
        callbacks.onLoadError();
      });
      howl.play();
    },
    () => {
      if (released) return;
      clip.unload();
      callbacks.onLoadError();
    },
  );
  return clip;
}
