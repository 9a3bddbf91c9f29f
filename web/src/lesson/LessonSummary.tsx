import type { CurriculumLesson } from '../content/curriculum';
import { useExperienceStore } from '../stores/experienceStore';
import { starsForScore, useProgressStore } from '../stores/progressStore';
import { PlaySoundOnce } from './PlaySoundOnce';

export const PRAISES = [
  'Con giỏi quá!',
  'Tuyệt vời ông mặt trời!',
  'Con làm rất tốt đó!',
  'Xuất sắc luôn nè!',
  'Con thông minh quá!',
  'Quá đỉnh luôn ạ!',
  'Con học chăm ghê!',
  'Tự hào về con lắm!',
] as const;

export const NOTHING_ANSWERABLE = 'Bài này chưa có câu hỏi nào làm được.';

export interface LessonSummaryProps {
  /** null when no test item could be answered: there is nothing to praise or count. */
  score: number | null;
  praise: string;
  encouragementImage: string | null;
  /** The lesson after this one in the catalog: the button shows when the learner may open it. */
  nextLesson: CurriculumLesson | null;
  onDone: () => void;
  onNext: () => void;
}

/** Stars, praise and the way on once a lesson is finished. */
export function LessonSummary(props: LessonSummaryProps) {
  const { score, praise, encouragementImage, nextLesson, onDone, onNext } = props;
  const nextUnlocked = useProgressStore(
    (s) =>
      nextLesson !== null &&
      s.isUnlocked(nextLesson.id, nextLesson.bai_tien_quyet, nextLesson.diem_dat_toi_thieu),
  );

  return (
    // As high as the room: on a short screen the picture gives up its height, not the buttons.
    <main className="flex h-screen-area flex-col items-center justify-center-safe gap-5 bg-paper-muted p-6 text-center">
      {score === null ? (
        <h1 className="text-3xl font-bold">{NOTHING_ANSWERABLE}</h1>
      ) : (
        <ScoreShown score={score} praise={praise} encouragementImage={encouragementImage} />
      )}
      <div className="flex gap-4">
        <button
          type="button"
          onClick={onDone}
          className="min-h-16 rounded-2xl bg-mint-deep px-8 text-xl font-bold text-white"
        >
          Về trang chủ
        </button>
        {nextLesson && nextUnlocked && (
          <button
            type="button"
            onClick={onNext}
            className="min-h-16 rounded-2xl bg-violet-deep px-8 text-xl font-bold text-white"
          >
            Bài tiếp theo ▶️
          </button>
        )}
      </div>
    </main>
  );
}

function ScoreShown({
  score,
  praise,
  encouragementImage,
}: {
  score: number;
  praise: string;
  encouragementImage: string | null;
}) {
  const celebrate = useExperienceStore((s) => s.sfx.celebrate);
  const stars = starsForScore(score, 3);
  return (
    <>
      <PlaySoundOnce path={celebrate} />
      {encouragementImage && (
        <div className="flex h-72 min-h-24 justify-center">
          <img
            src={encouragementImage}
            alt=""
            className="aspect-square h-full rounded-3xl object-cover shadow-2xl"
          />
        </div>
      )}
      <h1 className="text-3xl font-bold">🎉 {praise}</h1>
      <p className="text-5xl" aria-label={`${stars} sao`}>
        {'⭐'.repeat(stars) + '☆'.repeat(3 - stars)}
      </p>
      <p className="text-2xl font-semibold">Đúng {Math.round(score * 100)}%</p>
    </>
  );
}
