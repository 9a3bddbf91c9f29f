import { keepDigitGroups } from '../../lib/digitGroups';
import { ALL_LESSONS } from '../../content/curriculum';
import { useProgressStore } from '../../stores/progressStore';
import { GradeTopicProgress } from '../../ui/GradeTopicProgress';
import { StatFigure } from '../../ui/StatFigure';
import { gradeProgress, gradesWithProgress, tally } from '../../ui/gradeProgress';
import { AboutSection } from './AboutSection';
import { Card } from './Card';
import { ContentUpdateSection } from './ContentUpdateSection';
import { ProfilesSection } from './ProfilesSection';
import { weakLessons } from './weakLessons';
import { themeDeepColor } from '../../styles/themeColors';

export function ParentDashboard({ baseUrl }: { baseUrl: string }) {
  const lessons = useProgressStore((s) => s.lessons);
  const totalStars = useProgressStore((s) => s.totalStars);
  const streakDays = useProgressStore((s) => s.streakDays);
  const done = tally(lessons, ALL_LESSONS);
  const weak = weakLessons(lessons);
  return (
    <>
      <Card>
        <div data-testid="summary" className="grid grid-cols-3 gap-4">
          <StatFigure
            value={done.completed}
            total={done.total}
            caption="📖 Bài đã học"
            color="mint"
          />
          <StatFigure value={totalStars} caption="⭐ Tổng sao" color="sun" />
          <StatFigure value={streakDays} caption="🔥 Chuỗi ngày" color="coral" />
        </div>
      </Card>
      <Card title="Tiến độ từng chủ đề">
        {gradesWithProgress(lessons).map((grade) => (
          <GradeTopicProgress
            key={grade}
            progress={gradeProgress(lessons, grade)}
            labelWidth={192}
          />
        ))}
      </Card>
      <Card title="Bài con còn yếu (dưới 70% đúng)">
        {weak.length === 0 ? (
          <p>Chưa có bài nào dưới ngưỡng — con đang học tốt!</p>
        ) : (
          <ul data-testid="weak-lessons" className="flex flex-col gap-1">
            {weak.map((lesson) => (
              <li key={lesson.id} className="flex justify-between gap-3">
                <span>{`${lesson.id} · ${keepDigitGroups(lesson.ten_bai)}`}</span>
                <span className="font-bold" style={{ color: themeDeepColor.coral }}>
                  {`${Math.round(lesson.bestScore * 100)}%`}
                </span>
              </li>
            ))}
          </ul>
        )}
      </Card>
      <Card title="Hồ sơ các bé">
        <ProfilesSection />
      </Card>
      <ContentUpdateSection baseUrl={baseUrl} />
      <AboutSection />
    </>
  );
}
