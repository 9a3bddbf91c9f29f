import { TUTORIAL_NARRATION_IDS } from '../../content/narrationKeys';
import { useExperienceStore } from '../../stores/experienceStore';
import { NarrationButton } from '../../ui/NarrationButton';
import { Overlay } from '../../ui/Overlay';
import { ColorButton } from '../../ui/ColorButton';
import { themeColor } from '../../styles/themeColors';

export function TutorialModal({ onStart }: { onStart: () => void }) {
  const script = useExperienceStore((s) => s.tutorialScript);
  return (
    <Overlay label="Chào mừng con!" z="z-30">
      <span className="text-5xl">🎓</span>
      <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
        Chào mừng con!
      </h2>
      <NarrationButton text={script} {...TUTORIAL_NARRATION_IDS} autoplay />
      <p>{script}</p>
      <ColorButton color="sun" onClick={onStart} className="w-full text-xl">
        Bắt đầu học nhé!
      </ColorButton>
    </Overlay>
  );
}
