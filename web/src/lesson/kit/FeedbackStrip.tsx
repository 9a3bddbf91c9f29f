import { useEffect, useState } from 'react';
import { useExperienceStore } from '../../stores/experienceStore';
import { playSoundOnce } from '../audio';
import type { FeedbackState } from './itemProps';

export interface FeedbackStripProps {
  state: FeedbackState;
  hint?: string | null | undefined;
}

interface Message {
  state: 'correct' | 'wrong';
  text: string;
}

interface Shown {
  current: Message | null;
  /** The previous message while it fades out under the current one; hidden from assistive tech. */
  leaving: Message | null;
}

const TYPE_STYLE = {
  correct: 'text-2xl font-bold text-mint-deep',
  wrong: 'text-lg font-semibold text-coral-deep',
};

const ENTRANCE = { correct: 'feedback-grow-in', wrong: 'feedback-slide-in' };

function messageFor(state: FeedbackState, hint: string | null | undefined): Message | null {
  if (state === 'correct') return { state, text: '🎉 Giỏi quá!' };
  if (state === 'wrong')
    return { state, text: hint ? `🤔 Thử lại nhé — ${hint}` : '🤔 Thử lại nhé' };
  return null;
}

const sameText = (a: Message | null, b: Message | null) => a?.text === b?.text;

/** What replaces `shown` when the message becomes `next`: the new one shows, the old one fades. */
function change(shown: Shown, next: Message | null): Shown {
  const fading = shown.current ?? shown.leaving;
  // A message coming back while it fades simply stays.
  return { current: next, leaving: sameText(fading, next) ? null : fading };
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

  const message = messageFor(state, hint);
  const [shown, setShown] = useState<Shown>({ current: message, leaving: null });
  // The child reads the answer's message from the tap on: the old one only fades under it.
  if (!sameText(shown.current, message)) setShown(change(shown, message));
  const { leaving, current } = shown;

  return (
    <div className="grid h-14 place-items-center" role="status">
      {leaving && (
        <p
          key={leaving.text}
          aria-hidden="true"
          className={`feedback-fade-out col-start-1 row-start-1 ${TYPE_STYLE[leaving.state]}`}
          onAnimationEnd={() =>
            setShown((s) => (s.leaving === leaving ? { ...s, leaving: null } : s))
          }
        >
          {leaving.text}
        </p>
      )}
      {current && (
        <p
          key={current.text}
          className={`col-start-1 row-start-1 ${TYPE_STYLE[current.state]} ${ENTRANCE[current.state]}`}
        >
          {current.text}
        </p>
      )}
    </div>
  );
}
