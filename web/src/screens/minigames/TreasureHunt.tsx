import { useRef, useState } from 'react';
import { systemRandom } from '../../lib/random';
import { useProgressStore } from '../../stores/progressStore';
import { DigitPad } from './DigitPad';
import { ExitButton, GameEnd, GamePage, QuestionText, StatChips, WrongLine } from './GameParts';
import { HUNT, type GameProps } from './minigames';
import { treasureRiddle, type TreasureRiddle } from './riddles';
import { useCountdown } from './useCountdown';
import { useFlash } from './useFlash';
import { useGameEnd } from './useGameEnd';
import { themeColor } from '../../styles/themeColors';

export interface TreasureChest {
  riddle: TreasureRiddle;
  opened: boolean;
}

function ChestMap(props: { chests: readonly TreasureChest[]; onSelect: (i: number) => void }) {
  return (
    <div className="grid grid-cols-3 gap-4">
      {props.chests.map((chest, i) => (
        <button
          key={i}
          type="button"
          disabled={chest.opened}
          aria-label={chest.opened ? `Rương ${i + 1} đã mở` : `Rương ${i + 1}`}
          onClick={() => props.onSelect(i)}
          className="h-24 w-24 rounded-3xl text-4xl shadow"
          style={{ background: chest.opened ? themeColor.mint : '#ffffff' }}
        >
          {chest.opened ? '✅' : '🎁'}
        </button>
      ))}
    </div>
  );
}

/** Five chests in 90 seconds, each opened by the number its riddle describes. */
export function TreasureHunt({ difficulty, onExit, random = systemRandom }: GameProps) {
  const [chests, setChests] = useState<TreasureChest[]>(() =>
    Array.from({ length: HUNT.chests }, () => ({
      riddle: treasureRiddle(difficulty, random),
      opened: false,
    })),
  );
  const [selected, setSelected] = useState<number | null>(null);
  const opened = useRef(0);
  const { flashing, flash } = useFlash();
  const { ended, result, finish } = useGameEnd<{ opened: number; granted: number }>();
  const end = () =>
    finish(() => ({
      opened: opened.current,
      granted: useProgressStore.getState().earnMinigameCoins(opened.current * HUNT.coinsPerChest),
    }));
  const timeLeft = useCountdown(HUNT.seconds, result === null, end);

  const enter = (digits: number[]) => {
    if (ended.current || selected === null) return;
    const { riddle } = chests[selected]!;
    const n = Number(digits.join(''));
    if (digits.length !== riddle.digitCount || !riddle.check(n)) {
      flash();
      return;
    }
    opened.current += 1;
    setChests(chests.map((chest, i) => (i === selected ? { ...chest, opened: true } : chest)));
    setSelected(null);
    if (opened.current === HUNT.chests) end();
  };

  if (result) {
    return (
      <GameEnd
        heading="Xong rồi! 💎"
        requested={result.opened * HUNT.coinsPerChest}
        granted={result.granted}
        onExit={onExit}
        before={<p className="text-xl">{`Con mở được ${result.opened}/${HUNT.chests} rương!`}</p>}
      />
    );
  }
  const chest = selected === null ? null : chests[selected]!;
  return (
    <GamePage>
      <StatChips chips={[`⏱ ${timeLeft}s`]} />
      {chest === null ? (
        <ChestMap chests={chests} onSelect={setSelected} />
      ) : (
        <>
          <QuestionText text={chest.riddle.clueText} flashing={flashing} />
          <WrongLine shown={flashing} />
          <DigitPad key={selected} length={chest.riddle.digitCount} onComplete={enter} />
          <button
            type="button"
            onClick={() => setSelected(null)}
            className="rounded-2xl bg-white px-5 font-bold shadow"
          >
            ← Quay lại bản đồ
          </button>
        </>
      )}
      <ExitButton onExit={onExit} />
    </GamePage>
  );
}
