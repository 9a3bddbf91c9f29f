// What the three games share on screen: their page, chips, the 2 × 2
// choices, the exit button and the end view with its coins and cap line.
import type { ReactNode } from 'react';
import { ColorButton } from '../../ui/ColorButton';
import { ReservedLine } from '../../ui/ReservedLine';
import { CAP_LINE } from './minigames';
import { formatNumber } from '../../lib/digitGroups';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export function GamePage({ children }: { children: ReactNode }) {
  return (
    <main
      className="flex min-h-screen-area flex-col items-center gap-6 p-8"
      style={{ background: themeColor.paperMuted }}
    >
      {children}
    </main>
  );
}

export function StatChips({ chips }: { chips: readonly string[] }) {
  return (
    <div className="flex gap-3">
      {chips.map((chip) => (
        <span key={chip} className="rounded-full bg-white px-4 py-2 text-lg font-bold shadow">
          {chip}
        </span>
      ))}
    </div>
  );
}

export function QuestionText({ text, flashing = false }: { text: string; flashing?: boolean }) {
  return (
    <p
      data-testid="question"
      className="text-center text-4xl font-bold"
      style={{ color: `var(--color-${flashing ? 'coral' : 'violet'})` }}
    >
      {text}
    </p>
  );
}

export const WRONG_LINE = 'Chưa đúng, thử lại nhé!';

/** The wrong-answer line of the flash, in a place kept for it above the keys. */
export function WrongLine({ shown }: { shown: boolean }) {
  return (
    <ReservedLine
      text={WRONG_LINE}
      shown={shown}
      className="font-bold"
      style={{ color: themeDeepColor.coral }}
    />
  );
}

export function ChoiceGrid(props: { choices: readonly number[]; onChoose: (n: number) => void }) {
  return (
    <div className="grid w-full max-w-md grid-cols-2 gap-4">
      {props.choices.map((choice) => (
        <ColorButton
          key={choice}
          color="sky"
          className="text-3xl"
          onClick={() => props.onChoose(choice)}
        >
          {choice}
        </ColorButton>
      ))}
    </div>
  );
}

export function ExitButton({ onExit }: { onExit: () => void }) {
  return (
    <button
      type="button"
      onClick={onExit}
      className="rounded-2xl px-4 text-sm font-bold opacity-70"
    >
      ← Thoát
    </button>
  );
}

export interface GameEndProps {
  heading: string;
  /** Coins the game earned, and those the daily cap let through. */
  requested: number;
  granted: number;
  onExit: () => void;
  /** Lines above the coins. */
  before?: ReactNode;
  /** Lines between the coins and the cap line. */
  after?: ReactNode;
}

/** The end of a game; the cap line shows when the daily cap held back coins the game earned. */
export function GameEnd({ heading, requested, granted, onExit, before, after }: GameEndProps) {
  return (
    <GamePage>
      <section className="flex flex-col items-center gap-4 rounded-3xl bg-white p-8 text-center shadow">
        <h1 className="text-4xl font-bold" style={{ color: themeColor.violet }}>
          {heading}
        </h1>
        {before}
        <p className="text-3xl font-bold" style={{ color: themeColor.mint }}>
          {`+${formatNumber(granted)} 🪙`}
        </p>
        {after}
        {requested > 0 && granted < requested && <p>{CAP_LINE}</p>}
        <ColorButton color="violet" onClick={onExit}>
          Xong rồi!
        </ColorButton>
      </section>
    </GamePage>
  );
}
