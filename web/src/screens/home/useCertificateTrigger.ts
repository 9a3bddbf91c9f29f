// Opens a grade's certificate the first time all its lessons are completed;
// grades already complete before the first run are taken as shown.
import { useEffect, useState } from 'react';
import { useProgressStore } from '../../stores/progressStore';
import { completedGrades } from './homeRules';

export function useCertificateTrigger() {
  const lessons = useProgressStore((s) => s.lessons);
  const initialized = useProgressStore((s) => s.certificateSyncInitialized);
  const shown = useProgressStore((s) => s.certificateShownGrades);
  const completed = completedGrades(lessons);
  const due = initialized ? completed.find((g) => !shown.includes(g)) : undefined;
  const [grade, setGrade] = useState<number | null>(null);
  // Held locally: once marked shown, the grade is no longer due but stays open.
  if (due !== undefined && grade !== due) setGrade(due);

  const completedKey = completed.join(',');
  useEffect(() => {
    const progress = useProgressStore.getState();
    if (!initialized)
      progress.initCertificateBackfill(completedKey ? completedKey.split(',').map(Number) : []);
    else if (due !== undefined) progress.markCertificateShown(due);
  }, [initialized, due, completedKey]);

  return { certificateGrade: grade, closeCertificate: () => setGrade(null) };
}
