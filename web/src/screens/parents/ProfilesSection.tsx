import { useRef, useState } from 'react';
import { MAX_PROFILES } from '../../stores/records/registryRecord';
import { useProfileStore } from '../../stores/profileStore';
import type { DeletingPress } from './ProfileDeleteButton';
import { ProfileEditor } from './ProfileEditor';
import { themeDeepColor } from '../../styles/themeColors';

export function ProfilesSection() {
  const profiles = useProfileStore((s) => s.profiles);
  const full = profiles.length >= MAX_PROFILES;
  const { addProfile, deleteProfile } = useProfileStore.getState();
  const nameFields = useRef(new Map<string, HTMLInputElement>());
  // Each deletion told is a new one, though it names the same child's name.
  const [told, setTold] = useState<{ text: string; count: number } | null>(null);

  // The keyboard keeps its place in the list: the row after the deleted
  // child's, or the one before when hers was the last, stands there already,
  // so its name field takes the focus before her row goes. A pointer leaves
  // the focus to no name field, where a key typed next would rename a child.
  // Who was deleted is told by name, for those who do not see the row go.
  const remove = (index: number, { byKeyboard }: DeletingPress) => {
    const child = profiles[index]!;
    if (!deleteProfile(child.id)) return;
    const left = profiles.filter((p) => p.id !== child.id);
    const next = left[Math.min(index, left.length - 1)];
    if (byKeyboard && next) nameFields.current.get(next.id)?.focus();
    setTold((before) => ({
      text: `Đã xoá hồ sơ của ${child.name}.`,
      count: (before?.count ?? 0) + 1,
    }));
  };

  return (
    <>
      <ul className="flex flex-col gap-3">
        {profiles.map((profile, index) => (
          <ProfileEditor
            key={profile.id}
            profile={profile}
            canDelete={profiles.length > 1}
            onDelete={(press) => remove(index, press)}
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
      {/* There from the start, so that its first message is heard; each message
          a text of its own, so that the same words again are heard again. */}
      <p role="status" className="sr-only">
        {told && <span key={told.count}>{told.text}</span>}
      </p>
    </>
  );
}
