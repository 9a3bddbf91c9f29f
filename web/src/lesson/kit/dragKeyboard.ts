// Dragging from the keyboard: Space or Enter picks a card up, an arrow key
// carries it onto the drop place lying that way (else a small step), Space or
// Enter drops it, Escape puts it back. A screen reader hears each step in
// Vietnamese.
import {
  defaultKeyboardCoordinateGetter,
  type Active,
  type Announcements,
  type KeyboardCoordinateGetter,
  type ScreenReaderInstructions,
} from '@dnd-kit/core';
import { formatValue } from './formatNumber';

const DIRECTIONS: Record<string, { x: number; y: number }> = {
  ArrowRight: { x: 1, y: 0 },
  ArrowLeft: { x: -1, y: 0 },
  ArrowDown: { x: 0, y: 1 },
  ArrowUp: { x: 0, y: -1 },
};

/** The top-left corner that centres the dragged card on the nearest drop place the arrow points to. */
export const dropPlaceCoordinates: KeyboardCoordinateGetter = (event, args) => {
  const direction = DIRECTIONS[event.code];
  const dragged = args.context.collisionRect;
  if (!direction || !dragged) return defaultKeyboardCoordinateGetter(event, args);
  const from = { x: dragged.left + dragged.width / 2, y: dragged.top + dragged.height / 2 };
  let best: { x: number; y: number; distance: number } | null = null;
  for (const rect of args.context.droppableRects.values()) {
    const to = { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    const along = (to.x - from.x) * direction.x + (to.y - from.y) * direction.y;
    if (along <= 0) continue;
    const distance = Math.hypot(to.x - from.x, to.y - from.y);
    if (!best || distance < best.distance) best = { ...to, distance };
  }
  if (!best) return defaultKeyboardCoordinateGetter(event, args);
  return { x: best.x - dragged.width / 2, y: best.y - dragged.height / 2 };
};

/** What is being dragged, as a child would name it. */
function nameOf(active: Active): string {
  const value = (active.data.current as { value?: unknown } | undefined)?.value;
  if (value !== undefined) return `thẻ ${formatValue(value)}`;
  return String(active.id).startsWith('group-') ? 'nhóm đồ vật' : 'thẻ';
}

const announcements: Announcements = {
  onDragStart: ({ active }) => `Đã cầm ${nameOf(active)}.`,
  onDragOver: ({ active, over }) =>
    over ? `${nameOf(active)} đang ở trên chỗ thả.` : `${nameOf(active)} chưa ở trên chỗ thả.`,
  onDragEnd: ({ active, over }) =>
    over ? `Đã thả ${nameOf(active)} vào chỗ thả.` : `Đã thả ${nameOf(active)} ra ngoài.`,
  onDragCancel: ({ active }) => `Đã huỷ, ${nameOf(active)} về chỗ cũ.`,
};

const screenReaderInstructions: ScreenReaderInstructions = {
  draggable:
    'Bấm phím cách hoặc Enter để cầm thẻ. Dùng phím mũi tên để đưa thẻ tới chỗ thả, ' +
    'bấm phím cách hoặc Enter lần nữa để thả, bấm Esc để huỷ.',
};

/** The drag context's accessibility texts. */
export const dragAccessibility = { announcements, screenReaderInstructions };
