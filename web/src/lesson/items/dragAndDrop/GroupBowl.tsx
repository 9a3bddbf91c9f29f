import { useDroppable } from '@dnd-kit/core';
import { EmojiCount } from '../../kit/EmojiCount';

export const BOWL_ID = 'bowl';

/** Where the groups are joined. */
export function GroupBowl({ total, emoji }: { total: number; emoji: string }) {
  const { setNodeRef, isOver } = useDroppable({ id: BOWL_ID });
  return (
    <div
      ref={setNodeRef}
      data-testid={BOWL_ID}
      className={`flex min-h-28 min-w-48 items-center justify-center rounded-3xl border-[3px] border-dashed border-coral p-3 ${isOver ? 'bg-paper-muted' : 'bg-paper'}`}
    >
      {total === 0 ? (
        <span className="text-sm opacity-70">Kéo nhóm vào đây</span>
      ) : (
        <EmojiCount count={total} emoji={emoji} />
      )}
    </div>
  );
}
