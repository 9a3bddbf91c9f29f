import { useState } from 'react';
import { systemRandom } from '../../lib/random';
import { useProgressStore } from '../../stores/progressStore';
import { ChoiceGrid, ExitButton, GameEnd, GamePage, QuestionText, WrongLine } from './GameParts';
import { MAZE, type GameProps } from './minigames';
import { mazeQuestion } from './questions';
import { useFlash } from './useFlash';
import { useGameEnd } from './useGameEnd';
import { useQuestion } from './useQuestion';
import { themeColor } from '../../styles/themeColors';

function DoorMarkers({ passed }: { passed: number }) {
  return (
    <ol className="flex gap-2" aria-label="Cánh cửa">
      {Array.from({ length: MAZE.doors }, (_, i) => {
        const look =
          i < passed
            ? { background: themeColor.mint, color: '#ffffff', mark: '✓' }
            : { background: i === passed ? themeColor.sun : '#ffffff', mark: '🚪' };
        return (
          <li
            key={i}
            className="flex h-12 w-12 items-center justify-center rounded-full text-xl font-bold shadow"
            style={{ background: look.background, color: look.color }}
          >
            {look.mark}
          </li>
        );
      })}
    </ol>
  );
}

/** Six doors, each opened by one right answer; a wrong one flashes and stays. */
export function MathMaze({ difficulty, onExit, random = systemRandom }: GameProps) {
  const [passed, setPassed] = useState(0);
  const { question, number, next } = useQuestion(() => mazeQuestion(difficulty, random));
  const { flashing, flash } = useFlash();
  const { ended, result, finish } = useGameEnd<{ granted: number }>();

  const choose = (choice: number) => {
    if (ended.current) return;
    if (choice !== question.answer) {
      flash();
    } else if (passed + 1 >= MAZE.doors) {
      finish(() => ({ granted: useProgressStore.getState().earnMinigameCoins(MAZE.coins) }));
    } else {
      setPassed(passed + 1);
      next();
    }
  };

  if (result) {
    return (
      <GameEnd
        heading="Tới đích rồi! 🏁"
        requested={MAZE.coins}
        granted={result.granted}
        onExit={onExit}
      />
    );
  }
  return (
    <GamePage>
      <DoorMarkers passed={passed} />
      <QuestionText text={question.text} flashing={flashing} />
      <WrongLine shown={flashing} />
      <ChoiceGrid key={number} choices={question.choices} onChoose={choose} />
      <ExitButton onExit={onExit} />
    </GamePage>
  );
}
