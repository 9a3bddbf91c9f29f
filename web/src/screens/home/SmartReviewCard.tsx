import { keepDigitGroups } from '../../lib/digitGroups';
import { useProgressStore } from '../../stores/progressStore';
import { findWeakestLesson } from './homeRules';
import { themeDeepColor } from '../../styles/themeColors';

export function SmartReviewCard({ onPlay }: { onPlay: (lessonId: string) => void }) {
  const lessons = useProgressStore((s) => s.lessons);
  const weak = findWeakestLesson(lessons);
  if (!weak) return null;
  return (
    <section
      data-testid="smart-review"
      className="flex items-center gap-3 rounded-2xl p-4 text-white shadow"
      style={{ background: themeDeepColor.sky }}
    >
      <span className="text-3xl">📚</span>
      <p className="flex-1 font-bold">
        {`Ôn tập thông minh: Bài "${keepDigitGroups(weak.ten_bai)}" con đang đúng ${Math.round(weak.bestScore * 100)}% — ôn lại cho vững nhé!`}
      </p>
      <button
        type="button"
        onClick={() => onPlay(weak.id)}
        className="rounded-2xl bg-white px-4 font-bold"
        style={{ color: themeDeepColor.sky }}
      >
        Ôn lại ngay
      </button>
    </section>
  );
}
