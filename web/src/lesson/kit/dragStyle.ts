import type { CSSProperties } from 'react';

/** Where a dragged element is drawn: moved with the pointer, above the rest. */
export function dragStyle(
  transform: { x: number; y: number } | null,
  isDragging: boolean,
): CSSProperties {
  return {
    transform: transform ? `translate3d(${transform.x}px, ${transform.y}px, 0)` : undefined,
    zIndex: isDragging ? 50 : undefined,
    position: 'relative',
    touchAction: 'none',
  };
}
