import { formatNumber } from '../../lib/digitGroups';
import { useActiveProfile } from '../../stores/activeProfile';
import { useProgressStore } from '../../stores/progressStore';
import { HOME_NAV_ITEMS, type HomeNavAction } from '../../app/screenRegistry';
import { themeColor, themeTextFill } from '../../styles/themeColors';
import { ProfileAvatar } from '../../ui/ProfileAvatar';

export interface HomeSidebarProps {
  actions: Record<HomeNavAction, () => void>;
  onSwitchProfile: () => void;
}

export function HomeSidebar({ actions, onSwitchProfile }: HomeSidebarProps) {
  const profile = useActiveProfile();
  const totalStars = useProgressStore((s) => s.totalStars);
  const coins = useProgressStore((s) => s.coins);
  const several = profile.count > 1;
  return (
    // Nothing in the column shrinks (the picture stays round); on a short screen
    // the menu takes two columns so every entry shows without scrolling. The
    // column's own height tells a short screen, banners above it included.
    <aside className="w-56 shrink-0 overflow-y-auto bg-white [container-type:size]">
      <div className="flex flex-col gap-4 p-4 *:shrink-0 short-screen:gap-3">
        <button
          type="button"
          onClick={several ? onSwitchProfile : undefined}
          disabled={!several}
          title={several ? 'Đổi hồ sơ' : undefined}
          className="flex flex-col items-center gap-1 rounded-2xl p-2"
        >
          <ProfileAvatar avatar={profile.avatar} size={64} />
          <span className="font-bold">{`${profile.name}${several ? ' 🔄' : ''}`}</span>
        </button>
        <div className="flex gap-2">
          <span
            className="flex-1 rounded-xl px-2 py-1 text-center font-bold"
            style={themeTextFill.sun}
          >
            {`⭐ ${formatNumber(totalStars)}`}
          </span>
          <span
            className="flex-1 rounded-xl px-2 py-1 text-center font-bold"
            style={themeTextFill.mint}
          >
            {`🪙 ${formatNumber(coins)}`}
          </span>
        </div>
        <nav className="flex flex-col gap-2 short-screen:grid short-screen:grid-cols-2">
          {HOME_NAV_ITEMS.map((item) => (
            <button
              key={item.key}
              type="button"
              aria-current={item.action === null ? 'page' : undefined}
              onClick={item.action ? actions[item.action] : undefined}
              className="flex items-center gap-3 rounded-2xl px-4 text-left font-bold short-screen:flex-col short-screen:justify-center short-screen:gap-0 short-screen:px-1 short-screen:text-center short-screen:text-sm"
              style={item.action === null ? { background: themeColor.paperMuted } : undefined}
            >
              <span aria-hidden>{item.icon}</span>
              <span>{item.label}</span>
            </button>
          ))}
        </nav>
      </div>
    </aside>
  );
}
