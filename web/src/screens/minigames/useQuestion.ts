import { useState } from 'react';

/**
 * The question shown and its number in the game. The choices of each new
 * question are buttons of their own (keyed by the number), so the rest of a
 * double-click on an answer answers nothing of the next question, though the
 * same number stands in the same place.
 */
export function useQuestion<Question>(draw: () => Question) {
  const [shown, setShown] = useState(() => ({ number: 0, question: draw() }));
  const next = () => {
    const question = draw();
    setShown((before) => ({ number: before.number + 1, question }));
  };
  return { ...shown, next };
}
