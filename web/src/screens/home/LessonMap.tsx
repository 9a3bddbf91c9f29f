import { keepDigitGroups } from '../../lib/digitGroups';
import { curriculumByGrade, type Grade } from '../../content/curriculum';
import { useProgressStore } from '../../stores/progressStore';
import { themeColor } from '../../styles/themeColors';

export interface LessonMapProps {
  grade: Grade;
  onOpen: (lessonId: string) => void;
  registerButton: (lessonId: string, element: HTMLButtonElement | null) => void;
}

export function LessonMap({ grade, onOpen, registerButton }: LessonMapProps) {
  const lessons = useProgressStore((s) => s.lessons);
  const isUnlocked = useProgressStore((s) => s.isUnlocked);
  return (
    <div className="flex flex-col gap-6">
      {curriculumByGrade[grade].map((topic, index) => (
        <section key={topic.chu_de} className="flex flex-col gap-2">
          <p className="text-sm opacity-60">{`Chủ đề ${topic.chu_de} · ${topic.mach_kien_thuc}`}</p>
          <h2 className="text-2xl font-bold" style={{ color: themeColor.violet }}>
            {keepDigitGroups(topic.ten_chu_de)}
          </h2>
          <div
            className="flex flex-wrap gap-6 rounded-3xl p-6"
            style={{ background: index % 2 === 0 ? themeColor.mint : themeColor.sky }}
          >
            {topic.lessons.map((lesson) => {
              const record = lessons[lesson.id];
              const open = isUnlocked(lesson.id, lesson.bai_tien_quyet, lesson.diem_dat_toi_thieu);
              return (
                <div key={lesson.id} className="flex w-28 flex-col items-center gap-1">
                  <button
                    type="button"
                    ref={(el) => registerButton(lesson.id, el)}
                    aria-label={`${lesson.id} ${lesson.ten_bai}`}
                    data-lesson-id={lesson.id}
                    data-completed={record?.completed ? 'true' : 'false'}
                    disabled={!open}
                    onClick={() => onOpen(lesson.id)}
                    className={`flex h-20 w-20 items-center justify-center rounded-full border-4 bg-white text-3xl shadow ${open ? '' : 'opacity-40'}`}
                    style={{ borderColor: record?.completed ? themeColor.sun : 'white' }}
                  >
                    {open ? '▶️' : '🔒'}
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
    </div>
  );
}
