// Reads a text aloud: the recorded clip from the packs when one exists,
// otherwise speech synthesis. Only the latest play reports onEnded.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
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
  const [hasClip, setHasClip] = useState<boolean | null>(null);
  const playCounter = useRef(0);
  const clip = useRef<NarrationClip | null>(null);
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  useEffect(() => {
    let stale = false;
    probeLessonAssets(lessonId, stepIndex, itemIndex).then(
      (probe) => {
        if (!stale) setHasClip(probe.hasAudio);
      },
      () => undefined,
    );
    return () => {
      stale = true;
    };
  }, [lessonId, stepIndex, itemIndex]);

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
    if (hasClip !== true) {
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
  }, [hasClip, rate, lessonId, stepIndex, itemIndex]);

  useEffect(() => {
    if (hasClip !== null && autoplay) play();
    // Autoplay follows the clip answer, the flag and the rate, not every new play function.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasClip, autoplay, rate]);

  return (
    <button
      type="button"
      aria-label={text}
      onClick={play}
      className="flex h-16 w-16 shrink-0 items-center justify-center rounded-full text-2xl text-white shadow transition active:scale-95"
      style={{ background: 'var(--color-sky)' }}
    >
      🔊
    </button>
  );
}
