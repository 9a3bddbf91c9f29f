import { useState, type ComponentType } from 'react';
import { useProgressStore, type Difficulty } from '../../stores/progressStore';
import { ScreenPage } from '../../ui/ScreenPage';
import { DifficultyPicker } from './DifficultyPicker';
import { MathMaze } from './MathMaze';
import { MentalMathRace } from './MentalMathRace';
import { MINIGAMES, type GameProps, type Minigame, type MinigameKey } from './minigames';
import { TreasureHunt } from './TreasureHunt';
import { TreasureIntro } from './TreasureIntro';
import { formatNumber } from '../../lib/digitGroups';
import { themeDeepColor } from '../../styles/themeColors';

const GAMES: Record<MinigameKey, ComponentType<GameProps>> = {
  'dua-tinh-nham': MentalMathRace,
  'me-cung': MathMaze,
  'san-kho-bau': TreasureHunt,
};

interface RunningGame {
  game: MinigameKey;
  difficulty: Difficulty;
}

function RaceBest() {
  // Only this release's difficulties: a later release's stays in the record, unread.
  const best = useProgressStore(({ duaTinhNhamBestScore: { de, vua, kho } }) =>
    Math.max(de, vua, kho, 0),
  );
  return best > 0 ? (
    <p className="font-bold" style={{ color: themeDeepColor.sun }}>
      {`🏆 Kỷ lục: ${formatNumber(best)} câu`}
    </p>
  ) : null;
}

function GameCard({ game, onOpen }: { game: Minigame; onOpen: () => void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="flex flex-col items-center gap-2 rounded-3xl bg-white p-6 text-center shadow transition active:scale-95"
    >
      <span className="text-6xl" aria-hidden="true">
        {game.icon}
      </span>
      <span className="text-2xl font-bold" style={{ color: themeDeepColor[game.color] }}>
        {game.title}
      </span>
      <span>{game.description}</span>
      {game.key === 'dua-tinh-nham' && <RaceBest />}
    </button>
  );
}

export interface MinigameScreenProps {
  onBack: () => void;
}

/** The games' menu; a running game takes its place until it is left. */
export function MinigameScreen({ onBack }: MinigameScreenProps) {
  const [picking, setPicking] = useState<Minigame | null>(null);
  const [introShown, setIntroShown] = useState(false);
  const [running, setRunning] = useState<RunningGame | null>(null);

  if (running) {
    const Game = GAMES[running.game];
    return <Game difficulty={running.difficulty} onExit={() => setRunning(null)} />;
  }
  const open = (game: Minigame) => {
    if (game.key === 'san-kho-bau') setIntroShown(true);
    else setPicking(game);
  };
  return (
    <ScreenPage title="🎮 Mini-game" onBack={onBack}>
      <div
        className="grid gap-5"
        style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(240px, 1fr))' }}
      >
        {MINIGAMES.map((game) => (
          <GameCard key={game.key} game={game} onOpen={() => open(game)} />
        ))}
      </div>
      {introShown && (
        <TreasureIntro
          onStart={() => {
            setIntroShown(false);
            setPicking(MINIGAMES.find((g) => g.key === 'san-kho-bau')!);
          }}
          onCancel={() => setIntroShown(false)}
        />
      )}
      {picking && (
        <DifficultyPicker
          title={picking.title}
          onPick={(difficulty) => {
            setPicking(null);
            setRunning({ game: picking.key, difficulty });
          }}
          onCancel={() => setPicking(null)}
        />
      )}
    </ScreenPage>
  );
}
