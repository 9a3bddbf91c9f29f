// Opens a grade's certificate the first time all its lessons are completed;
// grades already complete before the first run are taken as shown. The trigger
// runs when the screen opens and when the lessons or the backfill flag change,
// so a second grade due at the same time waits for a later run.
import { useEffect, useState } from 'react';
import { useProgressStore, type LessonProgress } from '../../stores/progressStore';
import { completedGrades } from './homeRules';

interface TriggerInput {
  lessons: Record<string, LessonProgress>;
  initialized: boolean;
}

export function useCertificateTrigger() {
  const lessons = useProgressStore((s) => s.lessons);
  const initialized = useProgressStore((s) => s.certificateSyncInitialized);
  const shown = useProgressStore((s) => s.certificateShownGrades);
  const [ranFor, setRanFor] = useState<TriggerInput | null>(null);
  const [grade, setGrade] = useState<number | null>(null);
  if (ranFor?.lessons !== lessons || ranFor.initialized !== initialized) {
    setRanFor({ lessons, initialized });
    const due = initialized ? completedGrades(lessons).find((g) => !shown.includes(g)) : undefined;
    if (due !== undefined) setGrade(due);
  }

  useEffect(() => {
    const progress = useProgressStore.getState();
    if (!initialized) progress.initCertificateBackfill(completedGrades(lessons));
    else if (grade !== null) progress.markCertificateShown(grade);
  }, [lessons, initialized, grade]);

  return { certificateGrade: grade, closeCertificate: () => setGrade(null) };
}
