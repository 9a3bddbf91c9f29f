// The selections and matches of a match_pairs item, as plain transitions.

export type Side = 'left' | 'right';

export interface MatchBoard {
  selected: Readonly<Record<Side, number | null>>;
  matched: Readonly<Record<Side, readonly number[]>>;
}

export type MatchOutcome = 'none' | 'right' | 'wrong';

export const EMPTY_BOARD: MatchBoard = {
  selected: { left: null, right: null },
  matched: { left: [], right: [] },
};

const other = (side: Side): Side => (side === 'left' ? 'right' : 'left');

/**
 * A tap on card `index` of one side (indexes are pair positions). With a card
 * of the other side selected it is a match attempt, right when both pairs hold
 * the same number (such pairs are interchangeable).
 */
export function tapCard(
  board: MatchBoard,
  side: Side,
  index: number,
  numbers: readonly unknown[],
): { board: MatchBoard; outcome: MatchOutcome } {
  if (board.matched[side].includes(index)) return { board, outcome: 'none' };
  const partner = board.selected[other(side)];
  if (partner === null) {
    return { board: { ...board, selected: { ...board.selected, [side]: index } }, outcome: 'none' };
  }
  const cleared = { ...board, selected: { left: null, right: null } };
  if (numbers[index] !== numbers[partner]) return { board: cleared, outcome: 'wrong' };
  const pair = { [side]: index, [other(side)]: partner } as Record<Side, number>;
  const matched = {
    left: [...board.matched.left, pair.left],
    right: [...board.matched.right, pair.right],
  };
  return { board: { ...cleared, matched }, outcome: 'right' };
}

export function allMatched(board: MatchBoard, pairCount: number): boolean {
  return board.matched.left.length === pairCount;
}
