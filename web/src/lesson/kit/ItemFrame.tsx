import type { ReactNode } from 'react';
import { NarrationButton } from '../../ui/NarrationButton';
import { FeedbackStrip } from './FeedbackStrip';
import type { FeedbackState, ItemProps } from './itemProps';

export interface ItemFrameProps extends Omit<ItemProps, 'onSolved'> {
  state: FeedbackState;
  hint?: string | null | undefined;
  children: ReactNode;
}

/** The question read aloud on top, the exercise, and the feedback strip last. */
export function ItemFrame({
  item,
  lessonId,
  stepIndex,
  itemIndex,
  state,
  hint,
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
        <p className="text-xl font-semibold">{item.audio}</p>
      </div>
      {children}
      <FeedbackStrip state={state} hint={hint} />
    </section>
  );
}
