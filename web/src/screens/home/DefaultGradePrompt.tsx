import { Overlay } from '../../ui/Overlay';
import { ColorButton } from '../../ui/ColorButton';
import { themeColor } from '../../styles/themeColors';

export interface DefaultGradePromptProps {
  grade: number;
  onKeep: () => void;
  onDismiss: () => void;
}

export function DefaultGradePrompt({ grade, onKeep, onDismiss }: DefaultGradePromptProps) {
  return (
    <Overlay label={`Đặt Lớp ${grade} làm mặc định?`} onClose={onDismiss} z="z-50">
      <span className="text-5xl">🎓</span>
      <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
        {`Đặt Lớp ${grade} làm mặc định?`}
      </h2>
      <p>{`Lần sau mở app sẽ tự hiện luôn Lớp ${grade} thay vì phải bấm chọn lại mỗi lần.`}</p>
      <div className="flex gap-3">
        <button
          type="button"
          onClick={onDismiss}
          className="rounded-2xl px-5 font-bold"
          style={{ background: themeColor.paperMuted }}
        >
          Để sau
        </button>
        <ColorButton color="violet" onClick={onKeep} className="px-5">
          Có, đặt mặc định
        </ColorButton>
      </div>
    </Overlay>
  );
}
