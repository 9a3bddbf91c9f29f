import { useEffect, useState } from 'react';
import { keepDigitGroups } from '../../lib/digitGroups';
import { curriculumByGrade, type Grade } from '../../content/curriculum';
import { useHeldLessons } from '../../content/lessonAvailability';
import { useProgressStore } from '../../stores/progressStore';
import { themeColor } from '../../styles/themeColors';

export interface LessonMapProps {
  grade: Grade;
  onOpen: (lessonId: string) => void;
  registerButton: (lessonId: string, element: HTMLButtonElement | null) => void;
}

export const NOT_IN_PACKS = 'Bài này chưa có trong gói nội dung.';
const NOTICE_MS = 4000;

/** Whether the notice is shown, and a way to show it (again) for a while. */
function useNotice(): [boolean, () => void] {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    if (shown === 0) return;
    const timer = setTimeout(() => setShown(0), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [shown]);
  return [shown > 0, () => setShown((n) => n + 1)];
}

export function LessonMap({ grade, onOpen, registerButton }: LessonMapProps) {
  const lessons = useProgressStore((s) => s.lessons);
  const isUnlocked = useProgressStore((s) => s.isUnlocked);
  const held = useHeldLessons(grade);
  const [noticeShown, showNotice] = useNotice();
  return (
    <div className="flex flex-col gap-6">
      {curriculumByGrade[grade].map((topic, index) => (
        <section key={topic.chu_de} className="flex flex-col gap-2">
          <p className="text-sm opacity-70">{`Chủ đề ${topic.chu_de} · ${topic.mach_kien_thuc}`}</p>
          <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
            {keepDigitGroups(topic.ten_chu_de)}
          </h2>
          {/* Deep shades, so the white titles read at 4.5:1. */}
          <div
            className={`flex flex-wrap gap-6 rounded-3xl p-6 ${index % 2 === 0 ? 'bg-mint-deep' : 'bg-sky-deep'}`}
          >
            {topic.lessons.map((lesson) => {
              const record = lessons[lesson.id];
              // Until the host has answered, every lesson counts as held.
              const available = held?.has(lesson.id) ?? true;
              const open = isUnlocked(lesson.id, lesson.bai_tien_quyet, lesson.diem_dat_toi_thieu);
              return (
                <div key={lesson.id} className="flex w-28 flex-col items-center gap-1">
                  <button
                    type="button"
                    ref={(el) => registerButton(lesson.id, el)}
                    aria-label={`${lesson.id} ${keepDigitGroups(lesson.ten_bai)}`}
                    title={available ? undefined : NOT_IN_PACKS}
                    data-lesson-id={lesson.id}
                    data-available={available ? 'true' : 'false'}
                    data-completed={record?.completed ? 'true' : 'false'}
                    disabled={available && !open}
                    onClick={() => (available ? onOpen(lesson.id) : showNotice())}
                    // Only the button is dimmed: the title stays readable.
                    className={`flex h-20 w-20 items-center justify-center rounded-full border-4 bg-white text-3xl shadow ${!available ? 'opacity-40 grayscale' : open ? '' : 'opacity-40'}`}
                    style={{ borderColor: record?.completed ? themeColor.sun : 'white' }}
                  >
                    {!available ? '⏳' : open ? '▶️' : '🔒'}
                  </button>
                  <span className="text-center text-sm font-bold text-white">
                    {keepDigitGroups(lesson.ten_bai)}
                  </span>
                  {record && record.stars > 0 && (
                    <span aria-label={`${record.stars} sao`}>{'⭐'.repeat(record.stars)}</span>
                  )}
                </div>
              );
            })}
          </div>
        </section>
      ))}
      {noticeShown && (
        <p
          role="status"
          className="fixed bottom-6 left-1/2 z-30 -translate-x-1/2 rounded-2xl bg-white px-6 py-3 text-lg font-bold text-violet-deep shadow-lg"
        >
          {NOT_IN_PACKS}
        </p>
      )}
    </div>
  );
}
