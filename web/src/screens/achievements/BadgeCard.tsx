import { keepDigitGroups } from '../../lib/digitGroups';
import type { GradeFilter } from '../../ui/ChipRow';
import { offscreenSkipped } from '../../ui/offscreen';
import { certificateGradeOf, type Achievement } from './buildAchievements';
import { themeColor, themeTextFill } from '../../styles/themeColors';

export interface BadgeCardProps {
  badges: readonly Achievement[];
  filter: GradeFilter;
  onOpenCertificate: (grade: number) => void;
}

/** Under a grade filter: that grade's badges and every badge without a grade. */
export const passesFilter = (badge: Achievement, filter: GradeFilter): boolean =>
  filter === 'all' || badge.grade === undefined || badge.grade === filter;

export function BadgeCard({ badges, filter, onOpenCertificate }: BadgeCardProps) {
  return (
    <section
      className="flex flex-col gap-3 rounded-3xl bg-white p-6 shadow"
      style={offscreenSkipped(1200)}
    >
      <h2 className="text-xl font-bold">
        {filter === 'all' ? 'Huy hiệu' : `Huy hiệu — Lớp ${filter} + mốc chung`}
      </h2>
      <ul className="grid gap-3 [grid-template-columns:repeat(auto-fill,minmax(180px,1fr))]">
        {badges
          .filter((badge) => passesFilter(badge, filter))
          .map((badge) => {
            const certificate = badge.unlocked ? certificateGradeOf(badge) : null;
            return (
              <li
                key={badge.id}
                data-badge={badge.id}
                data-unlocked={badge.unlocked}
                className="flex flex-col items-center gap-1 rounded-2xl p-3 text-center"
                // A locked badge is pale, its lock faint, its name still readable.
                style={{ background: badge.unlocked ? themeColor.paperMuted : themeColor.paper }}
              >
                <span className={`text-3xl ${badge.unlocked ? '' : 'opacity-40'}`} aria-hidden>
                  {badge.unlocked ? badge.icon : '🔒'}
                </span>
                <span className={`text-sm font-bold ${badge.unlocked ? '' : 'opacity-70'}`}>
                  {keepDigitGroups(badge.label)}
                </span>
                {certificate !== null && (
                  <button
                    type="button"
                    onClick={() => onOpenCertificate(certificate)}
                    className="rounded-xl px-3 text-sm font-bold shadow"
                    style={themeTextFill.sun}
                  >
                    🖼 Xem giấy khen
                  </button>
                )}
              </li>
            );
          })}
      </ul>
    </section>
  );
}
