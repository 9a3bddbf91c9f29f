import { PointerSensor, TouchSensor, useSensor, useSensors } from '@dnd-kit/core';

/** Pointer and touch dragging; a small move starts a drag so taps stay taps. */
export function useDragSensors() {
  return useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 100, tolerance: 8 } }),
  );
}
