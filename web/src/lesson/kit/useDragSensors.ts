import { KeyboardSensor, PointerSensor, TouchSensor, useSensor, useSensors } from '@dnd-kit/core';
import { dropPlaceCoordinates } from './dragKeyboard';

/** Pointer, touch and keyboard dragging; a small move starts a drag so taps stay taps. */
export function useDragSensors() {
  return useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 100, tolerance: 8 } }),
    useSensor(KeyboardSensor, { coordinateGetter: dropPlaceCoordinates }),
  );
}
