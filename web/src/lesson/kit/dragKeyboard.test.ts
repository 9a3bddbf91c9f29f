import type { KeyboardCoordinateGetter } from '@dnd-kit/core';
import { dragAccessibility, dropPlaceCoordinates } from './dragKeyboard';

const rect = (left: number, top: number, width: number, height: number) => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});

/** A 40x40 card at (0, 100) and a drop place of 100x100 centred on (300, 150). */
function press(code: string) {
  const args = {
    active: 'chip-5',
    currentCoordinates: { x: 0, y: 100 },
    context: {
      collisionRect: rect(0, 100, 40, 40),
      droppableRects: new Map([['slot', rect(250, 100, 100, 100)]]),
    },
  } as unknown as Parameters<KeyboardCoordinateGetter>[1];
  return dropPlaceCoordinates(new KeyboardEvent('keydown', { code }), args);
}

test.each([
  ['ArrowRight', { x: 280, y: 130 }],
  ['ArrowLeft', { x: -25, y: 100 }],
  ['ArrowDown', { x: 280, y: 130 }],
])('%s carries the card onto the drop place lying that way, else a step', (code, expected) => {
  expect(press(code)).toEqual(expected);
});

test('the steps are announced in Vietnamese, naming the card', () => {
  const active = { id: 'chip-1200', data: { current: { value: 1200 } } };
  const { announcements } = dragAccessibility;
  expect(announcements.onDragStart({ active } as never)).toBe('Đã cầm thẻ 1.200.');
  expect(announcements.onDragEnd({ active, over: { id: 'slot' } } as never)).toBe(
    'Đã thả thẻ 1.200 vào chỗ thả.',
  );
  expect(
    announcements.onDragCancel({ active: { id: 'group-a', data: {} }, over: null } as never),
  ).toBe('Đã huỷ, nhóm đồ vật về chỗ cũ.');
});
