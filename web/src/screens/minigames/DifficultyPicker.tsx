import type { Difficulty } from '../../stores/progressStore';
import { ColorButton } from '../../ui/ColorButton';
import { GameOverlay } from './GameOverlay';
import { MINIGAME_DIFFICULTIES } from './minigames';
import { themeColor } from '../../styles/themeColors';

export interface DifficultyPickerProps {
  title: string;
  onPick: (difficulty: Difficulty) => void;
  onCancel: () => void;
}

export function DifficultyPicker({ title, onPick, onCancel }: DifficultyPickerProps) {
  return (
    <GameOverlay label={title} backdrop="rgba(43,39,64,0.5)">
      <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
        {title}
      </h2>
      <p>Chọn độ khó nhé!</p>
      {MINIGAME_DIFFICULTIES.map((d) => (
        <ColorButton
          key={d.value}
          color={d.color}
          className="w-full"
          onClick={() => onPick(d.value)}
        >
          {d.label}
        </ColorButton>
      ))}
      <button type="button" onClick={onCancel} className="px-4 text-sm font-bold opacity-70">
        Huỷ
      </button>
    </GameOverlay>
  );
}
