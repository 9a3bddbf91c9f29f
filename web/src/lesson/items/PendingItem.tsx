import { useState } from 'react';
import type { ItemProps } from '../kit/itemProps';

/**
 * Stands in for a type whose renderer has not landed yet, or for an item that
 * cannot be answered, so a lesson that holds it still plays to its end. The player leaves a skipped item out of the
 * score: the child is neither marked down nor praised for an exercise the app
 * cannot show.
 */
export function PendingItem({ item, onSolved, note }: ItemProps & { note?: string }) {
  const [skipped, setSkipped] = useState(false);
  return (
    <section className="flex flex-col items-center gap-4 rounded-2xl bg-[var(--color-paper)] p-6 text-center">
      <p className="text-xl font-semibold">{item.audio}</p>
      <p className="opacity-70">
        🛠️ {note ?? `Dạng bài “${item.type}” chưa có trên ứng dụng này.`}
      </p>
      <button
        type="button"
        disabled={skipped}
        onClick={() => {
          setSkipped(true);
          onSolved(true);
        }}
        className="min-h-16 rounded-2xl bg-[var(--color-violet)] px-8 text-xl font-bold text-white"
      >
        Bỏ qua →
      </button>
    </section>
  );
}
