// Badges are never stored: they are worked out from the progress each time.
import { curriculumByGrade, GRADES, lessonsByGrade, type Grade } from '../../content/curriculum';
import { isCompleted, type LessonRecords } from '../../ui/gradeProgress';

export interface Achievement {
  id: string;
  icon: string;
  label: string;
  unlocked: boolean;
  /** Only on topic and grade badges. */
  grade?: Grade;
}

export const STAR_BADGE_THRESHOLDS = [10, 30, 60, 100] as const;
export const STREAK_BADGE_THRESHOLDS = [3, 7, 14, 30] as const;
export const PERFECT_BADGE_THRESHOLDS = [5, 10, 20] as const;
export const COLLECTOR_THRESHOLD = 5;

export function buildAchievements(
  lessons: LessonRecords,
  totalStars: number,
  streakDays: number,
  ownedCount: number,
): Achievement[] {
  const allDone = (list: readonly { id: string }[]) =>
    list.every((lesson) => isCompleted(lessons, lesson.id));
  const badges: Achievement[] = GRADES.flatMap((grade) => [
    ...curriculumByGrade[grade].map((topic) => ({
      id: `topic-g${grade}-${topic.chu_de}`,
      icon: '🏅',
      label: `Lớp ${grade} · Xong Chủ đề ${topic.chu_de}: ${topic.ten_chu_de}`,
      unlocked: allDone(topic.lessons),
      grade,
    })),
    {
      id: `grade-${grade}`,
      icon: '🎓',
      label: `Hoàn thành Lớp ${grade}`,
      unlocked: allDone(lessonsByGrade[grade]),
      grade,
    },
  ]);
  for (const n of STAR_BADGE_THRESHOLDS) {
    badges.push({ id: `stars-${n}`, icon: '⭐', label: `Đạt ${n} sao`, unlocked: totalStars >= n });
  }
  for (const n of STREAK_BADGE_THRESHOLDS) {
    badges.push({
      id: `streak-${n}`,
      icon: '🔥',
      label: `Chuỗi ${n} ngày học liên tiếp`,
      unlocked: streakDays >= n,
    });
  }
  const perfect = Object.values(lessons).filter((record) => record.stars === 3).length;
  for (const n of PERFECT_BADGE_THRESHOLDS) {
    badges.push({
      id: `perfect-${n}`,
      icon: '🌟',
      label: `Đạt 3 sao ở ${n} bài`,
      unlocked: perfect >= n,
    });
  }
  badges.push({
    id: 'collector',
    icon: '🎒',
    label: `Sưu tầm ${COLLECTOR_THRESHOLD} món đồ trong Kho`,
    unlocked: ownedCount >= COLLECTOR_THRESHOLD,
  });
  return badges;
}

/** The grade named by a grade badge's id ("grade-<g>"), or null for any other badge. */
export const certificateGradeOf = (badge: Achievement): number | null =>
  badge.id.startsWith('grade-') ? Number(badge.id.slice('grade-'.length)) : null;
