import { useEffect, useMemo, useState } from 'react';
import { lessonById, nextLessonId } from '../content/curriculum';
import { nextHeldLesson } from '../content/lessonAvailability';
import { useExperienceStore } from '../stores/experienceStore';
import { useProgressStore } from '../stores/progressStore';
import { useLessonEnvironment } from './kit/lessonEnvironment';
import { LessonNotFound } from './LessonNotFound';
import { LessonPlayer } from './LessonPlayer';
import { LessonSummary, PRAISES } from './LessonSummary';
import { loadLesson } from './loadLesson';
import type { Lesson } from './types';

export interface LessonScreenProps {
  lessonId: string;
  onDone: () => void;
  onNext: (lessonId: string) => void;
}

const pick = <T,>(list: readonly T[], random: () => number): T | null =>
  list.length === 0 ? null : (list[Math.floor(random() * list.length)] ?? null);

/** Loads one lesson, plays it, records the result and shows the summary. */
export function LessonScreen({ lessonId, onDone, onNext }: LessonScreenProps) {
  const { random } = useLessonEnvironment();
  // The loaded document, tagged with the id it was loaded for; null when not found.
  const [loaded, setLoaded] = useState<{ lessonId: string; lesson: Lesson | null } | null>(null);
  // The score, tagged with the id of the lesson that was finished.
  const [finished, setFinished] = useState<{ lessonId: string; score: number | null } | null>(null);
  const recordResult = useProgressStore((s) => s.recordResult);
  const images = useExperienceStore((s) => s.encouragementImages);
  const [praise] = useState(() => pick(PRAISES, random) ?? PRAISES[0]);
  const encouragementImage = useMemo(() => pick(images, random), [images, random]);
  const nextLesson = useMemo(() => {
    const id = nextLessonId(lessonId);
    return (id && lessonById(id)) || null;
  }, [lessonId]);
  // "Bài tiếp theo ▶️" skips lessons no pack holds; with none left it goes home.
  const nextHeld = useMemo(() => nextHeldLesson(lessonId), [lessonId]);
  const goNext = () =>
    void nextHeld.then((lesson) => {
      const { isUnlocked } = useProgressStore.getState();
      if (lesson && isUnlocked(lesson.id, lesson.bai_tien_quyet, lesson.diem_dat_toi_thieu)) {
        onNext(lesson.id);
      } else {
        onDone();
      }
    });

  useEffect(() => {
    let current = true;
    void loadLesson(lessonId).then((lesson) => {
      if (current) setLoaded({ lessonId, lesson });
    });
    return () => {
      current = false;
    };
  }, [lessonId]);

  if (loaded?.lessonId !== lessonId) {
    return (
      <main className="flex min-h-screen-area items-center justify-center text-3xl font-bold">
        Đang tải bài học...
      </main>
    );
  }
  if (loaded.lesson === null) return <LessonNotFound onBack={onDone} />;
  if (finished?.lessonId === lessonId) {
    return (
      <LessonSummary
        score={finished.score}
        praise={praise}
        encouragementImage={encouragementImage}
        nextLesson={nextLesson}
        onDone={onDone}
        onNext={goNext}
      />
    );
  }
  return (
    <LessonPlayer
      lesson={loaded.lesson}
      onExit={onDone}
      onFinish={(score) => {
        // Nothing answerable was done: no record, no coins.
        if (score !== null) recordResult(lessonId, score);
        setFinished({ lessonId, score });
      }}
      onLessonChange={(lesson) => setLoaded({ lessonId, lesson })}
    />
  );
}
