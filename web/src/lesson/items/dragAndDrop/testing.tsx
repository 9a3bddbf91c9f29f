// dnd-kit measures layout, which jsdom has not; the tests take the drag-end
// handler that the item hands to its context and call it as a drop would:
//   vi.mock('@dnd-kit/core', async (original) => withDropRecorder(await original()));
import type * as Dnd from '@dnd-kit/core';
import type { DragEndEvent } from '@dnd-kit/core';
import { act } from '@testing-library/react';
import type { ComponentProps } from 'react';

const recorder: { onDragEnd?: ((event: DragEndEvent) => void) | undefined } = {};

export function withDropRecorder(dnd: typeof Dnd) {
  return {
    ...dnd,
    DndContext: (props: ComponentProps<typeof dnd.DndContext>) => {
      recorder.onDragEnd = props.onDragEnd;
      return <dnd.DndContext {...props} />;
    },
  };
}

export function drop(activeId: string, overId: string | null, value?: unknown): void {
  const event = {
    active: { id: activeId, data: { current: value === undefined ? undefined : { value } } },
    over: overId === null ? null : { id: overId },
  } as unknown as DragEndEvent;
  act(() => recorder.onDragEnd?.(event));
}
