// Reads a text aloud: the recorded clip from the packs when one exists,
// otherwise speech synthesis. Only the latest play reports onEnded.
import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import { fetchClip, playClip, type NarrationClip } from '../content/narrationClip';
import { probeLessonAssets } from '../content/probeLessonAssets';
import { cancelSpeech, speakWithSynthesis } from '../content/speech';
import { usePlayerSettingsStore } from '../stores/playerSettingsStore';

export interface NarrationButtonProps {
  text: string;
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  autoplay?: boolean;
  onEnded?: () => void;
  rate?: number;
}

export function NarrationButton(props: NarrationButtonProps) {
  const { text, lessonId, stepIndex, itemIndex, autoplay = false } = props;
  const defaultRate = usePlayerSettingsStore((s) => s.defaultReadingRate);
  const rate = props.rate ?? defaultRate;
  // Whether the packs hold a clip: it changes what a press plays, not what
  // shows, so it is no state (null until the host has answered).
  const hasClip = useRef<boolean | null>(null);
  const playCounter = useRef(0);
  const clip = useRef<NarrationClip | null>(null);
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  useEffect(
    () => () => {
      clip.current?.unload();
      clip.current = null;
      cancelSpeech();
      playCounter.current += 1;
    },
    [],
  );

  const play = useCallback(() => {
    const token = ++playCounter.current;
    const isLatest = () => playCounter.current === token;
    const complete = () => {
      if (isLatest()) latest.current.onEnded?.();
    };
    const speak = () => speakWithSynthesis(latest.current.text, complete, rate);
    if (hasClip.current !== true) {
      speak();
      return;
    }
    clip.current?.unload();
    clip.current = null;
    fetchClip(lessonId, stepIndex, itemIndex).then(
      (bytes) => {
        if (!isLatest()) return;
        clip.current = playClip(bytes, rate, {
          onEnd: complete,
          onLoadError: () => {
            if (isLatest()) speak();
          },
        });
      },
      () => {
        if (isLatest()) speak();
      },
    );
  }, [rate, lessonId, stepIndex, itemIndex]);
  const latestPlay = useRef(play);
  useLayoutEffect(() => {
    latestPlay.current = play;
  });

  // Autoplay starts once the host has answered, and again when the flag or the rate changes.
  useEffect(() => {
    let stale = false;
    hasClip.current = null;
    probeLessonAssets(lessonId, stepIndex, itemIndex).then(
      (probe) => {
        if (stale) return;
        hasClip.current = probe.hasAudio;
        if (latest.current.autoplay) latestPlay.current();
      },
      () => undefined,
    );
    return () => {
      stale = true;
    };
  }, [lessonId, stepIndex, itemIndex]);

  useEffect(() => {
    if (hasClip.current !== null && autoplay) latestPlay.current();
  }, [autoplay, rate]);

  return (
    <button
      type="button"
      aria-label={text}
      onClick={play}
      className="flex h-16 w-16 shrink-0 items-center justify-center rounded-full text-2xl text-white shadow transition active:scale-95 bg-sky"
    >
      🔊
    </button>
  );
}
