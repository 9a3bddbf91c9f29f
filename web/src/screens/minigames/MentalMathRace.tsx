import { useRef, useState } from 'react';
import { systemRandom } from '../../lib/random';
import { useProgressStore } from '../../stores/progressStore';
import { ChoiceGrid, ExitButton, GameEnd, GamePage, QuestionText, StatChips } from './GameParts';
import { RACE, type GameProps } from './minigames';
import { arithmeticQuestion } from './questions';
import { useCountdown } from './useCountdown';
import { useGameEnd } from './useGameEnd';
import { useQuestion } from './useQuestion';
import { themeDeepColor } from '../../styles/themeColors';

interface RaceResult {
  correct: number;
  granted: number;
  newRecord: boolean;
}

/** As many answers as possible in 60 seconds; a wrong one just moves on. */
export function MentalMathRace({ difficulty, onExit, random = systemRandom }: GameProps) {
  const { question, number, next } = useQuestion(() => arithmeticQuestion(difficulty, random));
  const [correct, setCorrect] = useState(0);
  const correctSoFar = useRef(0);
  const best = useProgressStore((s) => s.duaTinhNhamBestScore[difficulty] ?? 0);
  const { ended, result, finish } = useGameEnd<RaceResult>();
  const timeLeft = useCountdown(RACE.seconds, result === null, () =>
    finish(() => {
      const progress = useProgressStore.getState();
      return {
        correct: correctSoFar.current,
        granted: progress.earnMinigameCoins(correctSoFar.current * RACE.coinsPerCorrect),
        newRecord: progress.submitDuaTinhNhamScore(difficulty, correctSoFar.current),
      };
    }),
  );

  const choose = (choice: number) => {
    if (ended.current) return;
    if (choice === question.answer) {
      correctSoFar.current += 1;
      setCorrect(correctSoFar.current);
    }
    next();
  };

  if (result) {
    return (
      <GameEnd
        heading="Hết giờ! 🎉"
        requested={result.correct * RACE.coinsPerCorrect}
        granted={result.granted}
        onExit={onExit}
        before={<p className="text-xl">{`Con trả lời đúng ${result.correct} câu!`}</p>}
        after={
          result.newRecord ? (
            <p className="text-xl font-bold" style={{ color: themeDeepColor.sun }}>
              🎉 Kỷ lục mới!
            </p>
          ) : (
            <p className="text-xl">{`🏆 Kỷ lục: ${best} câu`}</p>
          )
        }
      />
    );
  }
  return (
    <GamePage>
      <StatChips chips={[`⏱ ${timeLeft}s`, `✅ ${correct}`, `🏆 ${best}`]} />
      <QuestionText text={question.text} />
      <ChoiceGrid key={number} choices={question.choices} onChoose={choose} />
      <ExitButton onExit={onExit} />
    </GamePage>
  );
}
