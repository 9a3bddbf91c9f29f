import { useState } from 'react';
import { ALL_LESSONS, GRADES } from '../../content/curriculum';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProgressStore } from '../../stores/progressStore';
import { CertificateModal } from '../../ui/certificate/CertificateModal';
import { GradeChips, type GradeFilter } from '../../ui/ChipRow';
import { GradeTopicProgress } from '../../ui/GradeTopicProgress';
import { StatFigure } from '../../ui/StatFigure';
import { gradeProgress, gradesWithProgress, tally } from '../../ui/gradeProgress';
import { ScreenPage } from '../../ui/ScreenPage';
import { BadgeCard } from './BadgeCard';
import { buildAchievements } from './buildAchievements';
import { OwnedGallery } from './OwnedGallery';

export function AchievementsScreen({ onBack }: { onBack: () => void }) {
  const lessons = useProgressStore((s) => s.lessons);
  const totalStars = useProgressStore((s) => s.totalStars);
  const streakDays = useProgressStore((s) => s.streakDays);
  const ownedIds = useInventoryStore((s) => s.ownedItemIds);
  const [filter, setFilter] = useState<GradeFilter>('all');
  const [certificateGrade, setCertificateGrade] = useState<number | null>(null);

  const badges = buildAchievements(lessons, totalStars, streakDays, ownedIds.length);
  const lessonsDone = tally(lessons, ALL_LESSONS);
  const unlocked = badges.filter((b) => b.unlocked).length;
  const grades =
    filter === 'all' ? gradesWithProgress(lessons) : GRADES.filter((g) => g === filter);

  return (
    <ScreenPage title="🏆 Thành tích" onBack={onBack}>
      <section
        data-testid="summary"
        className="grid grid-cols-4 gap-4 rounded-3xl bg-white p-6 shadow"
      >
        <StatFigure
          value={totalStars}
          total={3 * ALL_LESSONS.length}
          caption="⭐ Tổng số sao"
          color="sun"
        />
        <StatFigure
          value={lessonsDone.completed}
          total={lessonsDone.total}
          caption="📖 Bài đã học"
          color="mint"
        />
        <StatFigure value={streakDays} caption="🔥 Chuỗi ngày" color="coral" />
        <StatFigure value={unlocked} total={badges.length} caption="🏅 Huy hiệu" color="violet" />
      </section>
      <GradeChips selected={filter} onSelect={setFilter} />
      <section className="flex flex-col gap-4 rounded-3xl bg-white p-6 shadow">
        <h2 className="text-xl font-bold">Tổng quan theo lớp</h2>
        {grades.map((grade) => (
          <GradeTopicProgress
            key={grade}
            progress={gradeProgress(lessons, grade)}
            labelWidth={160}
          />
        ))}
      </section>
      <BadgeCard badges={badges} filter={filter} onOpenCertificate={setCertificateGrade} />
      <OwnedGallery ownedIds={ownedIds} />
      {certificateGrade !== null && (
        <CertificateModal grade={certificateGrade} onClose={() => setCertificateGrade(null)} />
      )}
    </ScreenPage>
  );
}
