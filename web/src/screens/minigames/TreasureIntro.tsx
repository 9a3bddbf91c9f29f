import { ColorButton } from '../../ui/ColorButton';
import { GameOverlay } from './GameOverlay';
import { themeColor } from '../../styles/themeColors';

export interface TreasureIntroProps {
  onStart: () => void;
  onCancel: () => void;
}

const ROBOT_CAT = 'Tích Tắc';
const PLEA =
  'Ôi không! Cánh cửa thời gian bị khoá mất rồi! Mật mã đang giấu trong các rương báu — con giúp mình mở từng rương để ghép lại mật mã bí mật nhé?';

/** The robot cat of the treasure hunt asks the child for help. */
export function TreasureIntro({ onStart, onCancel }: TreasureIntroProps) {
  const heading = `${ROBOT_CAT} cần con giúp!`;
  return (
    <GameOverlay label={heading} backdrop="rgba(0,0,0,0.4)">
      <span className="text-7xl" aria-hidden="true">
        🤖🐱
      </span>
      <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
        {heading}
      </h2>
      <p className="text-lg">{`"${PLEA}"`}</p>
      <ColorButton color="sun" className="w-full" onClick={onStart}>
        Bắt đầu tìm mật mã! 💎
      </ColorButton>
      <button type="button" onClick={onCancel} className="px-4 text-sm font-bold opacity-70">
        Để sau
      </button>
    </GameOverlay>
  );
}
