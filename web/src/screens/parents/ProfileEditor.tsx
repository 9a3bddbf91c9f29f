import { useRef, useState, type Ref } from 'react';
import { avatarRecord } from '../../bridge';
import { uploadAvatar } from '../../bridge/commands';
import { choosePictureFile } from '../../bridge/plugins';
import { errorText } from '../../lib/errorText';
import { useProfileStore, type ProfileRecord } from '../../stores/profileStore';
import { useEnvironment } from '../../ui/environment';
import { ProfileAvatar } from '../../ui/ProfileAvatar';
import { useAfterGesture } from '../../ui/presses/gestureEnd';
import { useMounted } from '../../ui/useMounted';
import { ProfileDeleteButton, type DeletingPress } from './ProfileDeleteButton';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface ProfileEditorProps {
  profile: ProfileRecord;
  canDelete: boolean;
  onDelete: (press: DeletingPress) => void;
  /** The name field, where the keyboard lands when a row beside this one goes. */
  nameFieldRef?: Ref<HTMLInputElement>;
}

export function ProfileEditor({ profile, canDelete, onDelete, nameFieldRef }: ProfileEditorProps) {
  const { clock } = useEnvironment();
  const [name, setName] = useState(profile.name);
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const picking = useRef(false);
  const mounted = useMounted();
  const afterGesture = useAfterGesture();

  const storeName = () => {
    const trimmed = name.trim();
    if (trimmed !== '' && trimmed !== profile.name) {
      useProfileStore.getState().updateProfile(profile.id, { name: trimmed });
    }
  };

  // One change at a time, from the dialog to the stored URL; an answer that
  // arrives after the editor has gone is dropped. The chooser is asked for
  // once the press's gesture is over, and not at all if the editor went meanwhile.
  const changePicture = async () => {
    if (picking.current) return;
    picking.current = true;
    setError(null);
    try {
      const chosen = await afterGesture(() =>
        mounted.current ? choosePictureFile() : Promise.resolve(null),
      );
      if (chosen === null || !mounted.current) return;
      setUploading(true);
      const saved = await uploadAvatar({
        profileId: profile.id,
        srcPath: chosen,
      });
      if (!mounted.current) return;
      useProfileStore
        .getState()
        .updateProfile(profile.id, { avatar: avatarRecord(saved.path, clock.now()) });
    } catch (failure) {
      if (mounted.current) setError(errorText(failure));
    } finally {
      picking.current = false;
      if (mounted.current) setUploading(false);
    }
  };

  return (
    <li data-testid={`profile-${profile.id}`} className="flex flex-col gap-1">
      <div className="flex flex-wrap items-center gap-3">
        <ProfileAvatar avatar={profile.avatar} size={56} />
        <input
          ref={nameFieldRef}
          aria-label="Tên bé"
          placeholder="Tên bé"
          value={name}
          onChange={(event) => setName(event.target.value)}
          onBlur={storeName}
          className="min-w-0 flex-1 rounded-xl border-2 px-3 py-2"
          style={{ borderColor: themeColor.paperMuted }}
        />
        <button
          type="button"
          disabled={uploading}
          onClick={() => void changePicture()}
          className="rounded-xl bg-white px-4 font-bold shadow disabled:opacity-50"
        >
          {uploading ? 'Đang tải...' : 'Đổi ảnh'}
        </button>
        {canDelete && <ProfileDeleteButton onDelete={onDelete} />}
      </div>
      {error && (
        <p role="alert" style={{ color: themeDeepColor.coral }}>
          {error}
        </p>
      )}
    </li>
  );
}
