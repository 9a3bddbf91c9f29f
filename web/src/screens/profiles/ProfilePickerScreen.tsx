import { useProfileStore } from '../../stores/profileStore';
import { ProfileAvatar } from '../../ui/ProfileAvatar';
import { StorageNotices } from '../../ui/StorageNotices';
import { themeColor } from '../../styles/themeColors';

export interface ProfilePickerScreenProps {
  onSelect: () => void;
  onOpenParent: () => void;
}

// The first screen of a family: what the start has to tell the parents
// (every child's loss) is told over it, before a child is picked.
export function ProfilePickerScreen({ onSelect, onOpenParent }: ProfilePickerScreenProps) {
  const profiles = useProfileStore((s) => s.profiles);
  const activeId = useProfileStore((s) => s.activeProfileId);
  const choose = (id: string) => {
    useProfileStore.getState().setActiveProfile(id);
    onSelect();
  };
  return (
    <>
      <main
        className="flex min-h-screen-area flex-col items-center justify-center gap-8 p-8"
        style={{ background: themeColor.paperMuted }}
      >
        <h1 className="text-4xl font-bold" style={{ color: themeColor.violet }}>
          Ai đang học vậy? 🎈
        </h1>
        <ul className="flex flex-wrap justify-center gap-6">
          {profiles.map((profile) => (
            <li key={profile.id}>
              <button
                type="button"
                aria-current={profile.id === activeId ? 'true' : undefined}
                onClick={() => choose(profile.id)}
                className="flex w-40 flex-col items-center gap-3 rounded-3xl bg-white p-4 shadow"
                style={
                  profile.id === activeId ? { outline: '3px solid var(--color-violet)' } : undefined
                }
              >
                <ProfileAvatar avatar={profile.avatar} size={96} />
                <span className="font-bold">{profile.name}</span>
              </button>
            </li>
          ))}
        </ul>
        <button type="button" onClick={onOpenParent} className="text-sm underline">
          👪 Quản lý hồ sơ (Phụ huynh)
        </button>
      </main>
      <StorageNotices />
    </>
  );
}
