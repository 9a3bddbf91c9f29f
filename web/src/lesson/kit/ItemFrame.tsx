import type { ReactNode } from 'react';
import { keepDigitGroups } from '../../lib/digitGroups';
import { NarrationButton } from '../../ui/NarrationButton';
import { FeedbackStrip } from './FeedbackStrip';
import type { FeedbackState, ItemProps } from './itemProps';

export interface ItemFrameProps extends Omit<ItemProps, 'onSolved'> {
  state: FeedbackState;
  hint?: string | null | undefined;
  /** What the question row shows instead of the `audio` text, which is still read aloud. */
  question?: ReactNode;
  /** Keeps the question at most 28 rem wide, centred, above a wide drawing. */
  narrowQuestion?: boolean;
  children: ReactNode;
}

/** The text with each word joined by hyphens ("ki-lô-mét") kept on one line. */
export function keepHyphenatedWords(text: string): ReactNode[] {
  return text.split(/(\S+-\S+)/).map((piece, i) =>
    i % 2 === 1 ? (
      <span key={i} className="whitespace-nowrap">
        {piece}
      </span>
    ) : (
      piece
    ),
  );
}

/** The question read aloud on top, the exercise, and the feedback strip last. */
export function ItemFrame({
  item,
  lessonId,
  stepIndex,
  itemIndex,
  state,
  hint,
  question,
  narrowQuestion = false,
  children,
}: ItemFrameProps) {
  return (
    <section className="flex w-full flex-col items-center gap-4">
      <div className="flex items-center gap-3">
        <NarrationButton
          text={item.audio}
          lessonId={lessonId}
          stepIndex={stepIndex}
          itemIndex={itemIndex}
          autoplay
        />
        <p className={`text-xl font-semibold ${narrowQuestion ? 'max-w-[28rem] text-center' : ''}`}>
          {question ?? keepHyphenatedWords(keepDigitGroups(String(item.audio ?? '')))}
        </p>
      </div>
      {children}
      <FeedbackStrip state={state} hint={hint && keepDigitGroups(hint)} />
    </section>
  );
}
