// Where home's automatic scroll takes the main area: the first open lesson
// towards the middle, without cutting the cards above the map (the daily
// quest, the review) when the banners or a short window leave little room.

/** A stretch of the main area's scrolled content, in px from its top. */
export interface Extent {
  top: number;
  bottom: number;
}

export interface FirstScrollLayout {
  /** The main area's visible height. */
  view: number;
  lesson: Extent;
  cards: Extent;
  /** The quest's reward waits on the cards: what the child has just earned. */
  rewardWaiting: boolean;
}

/** Room left between what the scroll brings into view and the view's edge. */
export const EDGE_ROOM_PX = 16;

/**
 * The scroll position. The cards stay whole in view or go wholly out of it;
 * when they and the lesson cannot both be whole, the cards win while the
 * reward waits on them, the lesson otherwise.
 */
export function firstScrollTop({ view, lesson, cards, rewardWaiting }: FirstScrollLayout): number {
  const centred = Math.max(0, (lesson.top + lesson.bottom - view) / 2);
  const furthestWithCards = Math.max(0, cards.top - EDGE_ROOM_PX);
  if (centred <= furthestWithCards) return centred;
  const lessonWholeBelowCards = lesson.bottom + EDGE_ROOM_PX <= furthestWithCards + view;
  if (lessonWholeBelowCards || rewardWaiting) return furthestWithCards;
  return Math.max(centred, cards.bottom);
}
