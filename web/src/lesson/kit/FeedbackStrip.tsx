import { useEffect, useState } from 'react';
import { useExperienceStore } from '../../stores/experienceStore';
import { playSoundOnce } from '../audio';
import type { FeedbackState } from './itemProps';

export interface FeedbackStripProps {
  state: FeedbackState;
  hint?: string | null | undefined;
}

/** How long a message takes to fade out, as its transition says. */
export const FEEDBACK_FADE_MS = 300;

/** The message shown, and whether it is fading out before the next one comes in. */
function useShownState(state: FeedbackState): { shown: FeedbackState; leaving: boolean } {
  const [shown, setShown] = useState(state);
  // With nothing shown, the new message comes in at once.
  if (shown === 'idle' && state !== 'idle') setShown(state);
  const leaving = shown !== state && shown !== 'idle';
  useEffect(() => {
    if (!leaving) return;
    const swap = setTimeout(() => setShown(state), FEEDBACK_FADE_MS);
    return () => clearTimeout(swap);
  }, [leaving, state]);
  return { shown, leaving };
}

/** The answer message under an item, with its sound. */
export function FeedbackStrip({ state, hint }: FeedbackStripProps) {
  const sfx = useExperienceStore((s) => s.sfx);
  const sound = state === 'correct' ? sfx.correct : state === 'wrong' ? sfx.wrong : null;
  useEffect(() => {
    if (sound) return playSoundOnce(sound);
    // A sound per change of state only, not per answer; it stops with the item.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [state]);
  const { shown, leaving } = useShownState(state);
  const fade = leaving ? 'opacity-0' : 'opacity-100';

  return (
    <div className="flex h-14 items-center justify-center" role="status">
      {shown === 'correct' && (
        <p
          key="correct"
          className={`scale-100 text-2xl font-bold text-[var(--color-mint)] ${fade} transition-all duration-300 starting:scale-50 starting:opacity-0`}
        >
          🎉 Giỏi quá!
        </p>
      )}
      {shown === 'wrong' && (
        <p
          key="wrong"
          className={`translate-x-0 text-lg font-semibold text-[var(--color-coral)] ${fade} transition-all duration-300 starting:-translate-x-1.5 starting:opacity-0`}
        >
          {hint ? `🤔 Thử lại nhé — ${hint}` : '🤔 Thử lại nhé'}
        </p>
      )}
    </div>
  );
}
