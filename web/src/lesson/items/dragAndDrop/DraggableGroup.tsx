import { useDraggable } from '@dnd-kit/core';
import { dragStyle } from '../../kit/dragStyle';
import { EmojiCount } from '../../kit/EmojiCount';

export type GroupId = 'group-a' | 'group-b';

export interface DraggableGroupProps {
  id: GroupId;
  count: number;
  emoji: string;
  disabled: boolean;
}

/** A card of things to drag into the bowl; gone once it is there. */
export function DraggableGroup({ id, count, emoji, disabled }: DraggableGroupProps) {
  const { attributes, listeners, setNodeRef, transform, isDragging } = useDraggable({
    id,
    disabled,
  });
  if (disabled) return null;
  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      data-testid={id}
      style={dragStyle(transform, isDragging)}
      className="rounded-2xl bg-white p-3 shadow"
    >
      <EmojiCount count={count} emoji={emoji} />
    </div>
  );
}
