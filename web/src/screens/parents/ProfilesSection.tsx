import { useRef, useState } from 'react';
import { MAX_PROFILES } from '../../stores/records/registryRecord';
import { useProfileStore } from '../../stores/profileStore';
import { ProfileEditor } from './ProfileEditor';
import { themeDeepColor } from '../../styles/themeColors';

export function ProfilesSection() {
  const profiles = useProfileStore((s) => s.profiles);
  const full = profiles.length >= MAX_PROFILES;
  const { addProfile, deleteProfile } = useProfileStore.getState();
  const nameFields = useRef(new Map<string, HTMLInputElement>());
  const [deletedText, setDeletedText] = useState('');

  // The keyboard keeps its place in the list: the row after the deleted
  // child's, or the one before when hers was the last, stands there already,
  // so its name field takes the focus before her row goes. Who was deleted
  // is told by name, for those who do not see the row go.
  const remove = (index: number) => {
    const child = profiles[index]!;
    if (!deleteProfile(child.id)) return;
    const left = profiles.filter((p) => p.id !== child.id);
    const next = left[Math.min(index, left.length - 1)];
    if (next) nameFields.current.get(next.id)?.focus();
    setDeletedText(`Đã xoá hồ sơ của ${child.name}.`);
  };

  return (
    <>
      <ul className="flex flex-col gap-3">
        {profiles.map((profile, index) => (
          <ProfileEditor
            key={profile.id}
            profile={profile}
            canDelete={profiles.length > 1}
            onDelete={() => remove(index)}
            nameFieldRef={(field) => {
              if (field === null) return;
              nameFields.current.set(profile.id, field);
              return () => {
                nameFields.current.delete(profile.id);
              };
            }}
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
      <p role="status" className="sr-only">
        {deletedText}
      </p>
    </>
  );
}
