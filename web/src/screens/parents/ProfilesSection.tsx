import { MAX_PROFILES } from '../../stores/records/registryRecord';
import { useProfileStore } from '../../stores/profileStore';
import { ProfileEditor } from './ProfileEditor';
import { themeDeepColor } from '../../styles/themeColors';

export function ProfilesSection() {
  const profiles = useProfileStore((s) => s.profiles);
  const full = profiles.length >= MAX_PROFILES;
  const { addProfile, deleteProfile } = useProfileStore.getState();
  return (
    <>
      <ul className="flex flex-col gap-3">
        {profiles.map((profile) => (
          <ProfileEditor
            key={profile.id}
            profile={profile}
            canDelete={profiles.length > 1}
            onDelete={() => deleteProfile(profile.id)}
          />
        ))}
      </ul>
      <button
        type="button"
        disabled={full}
        onClick={() => addProfile(`Bé ${profiles.length + 1}`)}
        className="self-start rounded-2xl px-5 font-bold text-white shadow disabled:opacity-50"
        style={{ background: themeDeepColor.mint }}
      >
        {`+ Thêm bé (tối đa ${MAX_PROFILES})`}
      </button>
    </>
  );
}
