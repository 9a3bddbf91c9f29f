import { useEffect } from 'react';
import { useExperienceStore } from '../../stores/experienceStore';
import { playSoundOnce } from '../audio';
import type { FeedbackState } from './itemProps';

export interface FeedbackStripProps {
  state: FeedbackState;
  hint?: string | null | undefined;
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

  return (
    <div className="flex h-14 items-center justify-center" role="status">
      {state === 'correct' && (
        <p
          key="correct"
          className="scale-100 text-2xl font-bold text-[var(--color-mint)] opacity-100 transition-all duration-300 starting:scale-50 starting:opacity-0"
        >
          🎉 Giỏi quá!
        </p>
      )}
      {state === 'wrong' && (
        <p
          key="wrong"
          className="translate-x-0 text-lg font-semibold text-[var(--color-coral)] opacity-100 transition-all duration-300 starting:-translate-x-1.5 starting:opacity-0"
        >
          {hint ? `🤔 Thử lại nhé — ${hint}` : '🤔 Thử lại nhé'}
        </p>
      )}
    </div>
  );
}
