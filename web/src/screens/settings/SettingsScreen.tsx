import { TUTORIAL_NARRATION_IDS } from '../../content/narrationKeys';
import { READING_RATES, usePlayerSettingsStore } from '../../stores/playerSettingsStore';
import { NarrationButton } from '../../ui/NarrationButton';
import { ScreenPage } from '../../ui/ScreenPage';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export function SettingsScreen({ onBack }: { onBack: () => void }) {
  const rate = usePlayerSettingsStore((s) => s.defaultReadingRate);
  const setRate = usePlayerSettingsStore((s) => s.setDefaultReadingRate);
  return (
    <ScreenPage title="⚙️ Cài đặt" onBack={onBack}>
      <section className="flex max-w-md flex-col gap-4 rounded-2xl bg-white p-6 shadow">
        <h2 className="text-xl font-bold">🔊 Tốc độ đọc</h2>
        <p className="text-sm opacity-70">
          Áp dụng cho giọng đọc câu hỏi, khám phá và hướng dẫn trong toàn bộ app.
        </p>
        <div className="flex flex-wrap gap-2">
          {READING_RATES.map((value) => (
            <button
              key={value}
              type="button"
              aria-pressed={value === rate}
              onClick={() => setRate(value)}
              className="rounded-xl px-4 font-bold"
              style={
                value === rate
                  ? { background: themeDeepColor.violet, color: 'white' }
                  : { background: themeColor.paperMuted, color: themeColor.ink }
              }
            >
              {`${value}x`}
            </button>
          ))}
        </div>
        <div className="flex items-center gap-3">
          <NarrationButton
            key={rate}
            text="Con bấm vào loa để nghe câu hỏi nhé!"
            {...TUTORIAL_NARRATION_IDS}
            rate={rate}
          />
          <span>Bấm thử để nghe tốc độ vừa chọn</span>
        </div>
      </section>
    </ScreenPage>
  );
}
