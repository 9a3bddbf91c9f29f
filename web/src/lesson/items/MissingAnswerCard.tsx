import { useState } from 'react';
import type { ItemProps } from '../kit/itemProps';

/**
 * Stands in for an item no control can answer, so a lesson that holds it still
 * plays to its end. The player leaves a skipped item out of the score: the
 * child is neither marked down nor praised for an exercise that cannot be done.
 */
export function MissingAnswerCard({ item, onSolved }: ItemProps) {
  const [skipped, setSkipped] = useState(false);
  return (
    <section className="flex flex-col items-center gap-4 rounded-2xl bg-paper p-6 text-center">
      <p className="text-xl font-semibold">{item.audio}</p>
      <p className="opacity-70">🛠️ Câu hỏi này thiếu đáp án nên chưa làm được.</p>
      <button
        type="button"
        disabled={skipped}
        onClick={() => {
          setSkipped(true);
          onSolved(true);
        }}
        className="min-h-16 rounded-2xl bg-violet-deep px-8 text-xl font-bold text-white"
      >
        Bỏ qua →
      </button>
    </section>
  );
}
