import { useState } from 'react';
import { formatNumber, groupLongNumbers } from '../../kit/formatNumber';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { useShortRoom } from '../../kit/ShortScreenFit';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useShuffled } from '../../kit/useShuffled';
import type { ItemOf } from '../../types';
import { allMatched, EMPTY_BOARD, tapCard, type Side } from './matchBoard';
import { MatchPairCard } from './MatchPairCard';

type MatchPair = ItemOf<'match_pairs'>['pairs'][number];

function rightButtonText(pair: MatchPair): { text: string; sizeClass: string } {
  if (typeof pair.sum_label === 'string') {
    const text = groupLongNumbers(pair.sum_label);
    const n = text.length;
    const sizeClass =
      n <= 18 ? 'text-2xl' : n <= 24 ? 'text-xl' : n <= 30 ? 'text-lg' : 'text-base';
    return { text, sizeClass };
  }
  const text = formatNumber(pair.number);
  return {
    text,
    sizeClass: text.length <= 2 ? 'text-4xl' : text.length === 3 ? 'text-3xl' : 'text-2xl',
  };
}

/** Match each left card with the number (or written sum) on the right. */
export function MatchPairsItem(props: ItemProps<'match_pairs'>) {
  const { item, lessonId, stepIndex, itemIndex, onSolved } = props;
  const pairs = Array.isArray(item.pairs) ? item.pairs : [];
  const numbers = pairs.map((p) => p.number);
  const cycle = useAnswerCycle(onSolved);
  const leftOrder = useShuffled(() => pairs.map((_, i) => i));
  const rightOrder = useShuffled(() => pairs.map((_, i) => i));
  const [board, setBoard] = useState(EMPTY_BOARD);
  // In a short room more than three cards go two abreast, so the item is drawn
  // large enough to tap.
  const twoAbreast = useShortRoom() && pairs.length > 3;

  const tap = (side: Side, index: number) => {
    if (cycle.solved) return;
    const { board: next, outcome } = tapCard(board, side, index, numbers);
    setBoard(next);
    if (outcome === 'none') return;
    cycle.noteAttempt(outcome === 'right');
    if (outcome === 'wrong') cycle.setState('wrong');
    else if (allMatched(next, pairs.length)) cycle.solve();
    else cycle.setState('idle');
  };

  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className={`flex ${twoAbreast ? 'gap-6' : 'gap-10'}`}>
        <div className={twoAbreast ? 'grid grid-cols-2 gap-3' : 'flex flex-col gap-3'}>
          {leftOrder.map((i) => {
            const pair = pairs[i] as MatchPair;
            return (
              <MatchPairCard
                key={i}
                lessonId={lessonId}
                stepIndex={stepIndex}
                itemIndex={itemIndex}
                pairIndex={i}
                number={pair.number}
                hint={pair.image_hint}
                label={pair.label}
                hundreds={pair.hundreds}
                tens={pair.tens}
                units={pair.units}
                selected={board.selected.left === i}
                disabled={cycle.solved || board.matched.left.includes(i)}
                onClick={() => tap('left', i)}
              />
            );
          })}
        </div>
        <div className="flex flex-col justify-around">
          {rightOrder.map((i) => {
            const { text, sizeClass } = rightButtonText(pairs[i] as MatchPair);
            const selected = board.selected.right === i;
            return (
              <button
                key={i}
                type="button"
                aria-pressed={selected}
                onClick={() => tap('right', i)}
                disabled={cycle.solved || board.matched.right.includes(i)}
                className={`min-h-20 min-w-20 rounded-2xl border-[3px] bg-white px-3 font-bold whitespace-nowrap disabled:opacity-30 ${sizeClass} ${selected ? 'border-sky' : 'border-mint'}`}
              >
                {text}
              </button>
            );
          })}
        </div>
      </div>
    </ItemFrame>
  );
}
